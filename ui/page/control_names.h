#pragma once

// Object names of a page window's controls: the names the builder hands the controls back by,
// and the ones tests find them by. The names the page design gives (Label1, Edit25,
// Button1..3, Image1..3, Timer1, MainMenu1) are kept; the controls it names only by role are
// numbered on in the same style:
//   Edit1..Edit8     factor boxes, rows 1 to 8
//   Edit9..Edit16    multiplicand boxes, rows 1 to 8
//   Edit17..Edit24   answer boxes, rows 1 to 8
//   Label2..Label9   "*" signs, rows 1 to 8
//   Label10..Label17 "=" signs, rows 1 to 8
//   Label18, Label19 success and failure message

#include "drill/catalogue.h"

#include <QString>

namespace ui::names {

inline QString FactorBox(int row) {
    return QStringLiteral("Edit%1").arg(row);
}
inline QString MultiplicandBox(int row) {
    return QStringLiteral("Edit%1").arg(static_cast<int>(drill::RowsPerPage) + row);
}
inline QString AnswerBox(int row) {
    return QStringLiteral("Edit%1").arg(2 * static_cast<int>(drill::RowsPerPage) + row);
}
inline QString TimesSign(int row) {
    return QStringLiteral("Label%1").arg(1 + row);
}
inline QString EqualsSign(int row) {
    return QStringLiteral("Label%1").arg(1 + static_cast<int>(drill::RowsPerPage) + row);
}

inline const QString ScoreBox = QStringLiteral("Edit25");
inline const QString Title = QStringLiteral("Label1");
inline const QString SuccessMessage = QStringLiteral("Label18");
inline const QString FailureMessage = QStringLiteral("Label19");
inline const QString CheckButton = QStringLiteral("Button1");
inline const QString ClearButton = QStringLiteral("Button2");
inline const QString BackButton = QStringLiteral("Button3");
inline const QString Background = QStringLiteral("Image1");
inline const QString SuccessPicture = QStringLiteral("Image2");
inline const QString FailurePicture = QStringLiteral("Image3");
inline const QString Ticker = QStringLiteral("Timer1");
inline const QString MainMenu = QStringLiteral("MainMenu1");
// The area the controls live in: the window's client area below any menu bar, scrolling
// when the window is smaller than it.
inline const QString ClientArea = QStringLiteral("ClientArea");
inline const QString Scroller = QStringLiteral("ScrollBox1");

} // namespace ui::names
