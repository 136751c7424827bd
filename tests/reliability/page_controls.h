#pragma once

// Finding a page window's controls by name, and the texts the catalogue gives them, for the
// reliability suites.

#include "drill/catalogue.h"
#include "ui/control_names.h"
#include "ui/drill_page_form.h"
#include "ui/text_convert.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <cstddef>

namespace reliability {

inline constexpr int Rows = static_cast<int>(drill::RowsPerPage);

inline QLineEdit* Box(const QWidget& form, const QString& name) {
    return form.findChild<QLineEdit*>(name);
}

inline QPushButton* Button(const QWidget& form, const QString& name) {
    return form.findChild<QPushButton*>(name);
}

inline QLabel* Label(const QWidget& form, const QString& name) {
    return form.findChild<QLabel*>(name);
}

// All twenty-five edit boxes: factors, multiplicands, answers, then the score box.
inline QStringList AllBoxNames() {
    QStringList names;
    for (int row = 1; row <= Rows; ++row) {
        names << ui::names::FactorBox(row);
    }
    for (int row = 1; row <= Rows; ++row) {
        names << ui::names::MultiplicandBox(row);
    }
    for (int row = 1; row <= Rows; ++row) {
        names << ui::names::AnswerBox(row);
    }
    names << ui::names::ScoreBox;
    return names;
}

inline QString Expected(const drill::TDrillPageSpec& spec, int row) {
    return ui::ToQString(spec.rows[static_cast<std::size_t>(row - 1)].expected);
}

// A test data table with one row per page, named by the page, and its catalogue position.
inline void AddPageRows() {
    QTest::addColumn<int>("position");
    for (int position = 0; position < static_cast<int>(drill::PageCount); ++position) {
        QTest::addRow("Form%d", position + 1) << position;
    }
}

} // namespace reliability
