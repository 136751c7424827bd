#pragma once

// The page windows as the tests see them: built as the program builds them, their controls
// found by name, and one data row per page. A control that is not there, or not of the kind
// asked for, ends the test program with a message naming it rather than giving null.

#include "drill/catalogue.h"
#include "ui/base/text_convert.h"
#include "ui/page/control_names.h"
#include "ui/page/drill_page_form.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <memory>

namespace test_support {

inline constexpr int Rows = static_cast<int>(drill::RowsPerPage);
inline constexpr int Pages = static_cast<int>(drill::PageCount);

std::unique_ptr<ui::TDrillPageForm> MakePage(int position);

// The window name of the page at a catalogue position, "Form1" to "Form8".
QString PageName(int position);

// The expected answer text of a row (1 to 8) of a page.
QString Expected(const drill::TDrillPageSpec& spec, int row);

// All twenty-five edit boxes: factors, multiplicands, answers, then the score box.
QStringList AllBoxNames();

// One data row per page, named by its window, in a column "page" holding its position.
void AddPageRows();

QWidget& Control(const QWidget& window, const QString& name);

template <typename TControl>
TControl& ControlAs(const QWidget& window, const QString& name);

// The same, as the pointers Qt Test's functions take; never null.
inline QLineEdit* Box(const QWidget& window, const QString& name) {
    return &ControlAs<QLineEdit>(window, name);
}
inline QPushButton* Button(const QWidget& window, const QString& name) {
    return &ControlAs<QPushButton>(window, name);
}
inline QLabel* Label(const QWidget& window, const QString& name) {
    return &ControlAs<QLabel>(window, name);
}

// Shows the window and waits until it is the active window.
bool ShowActive(QWidget& window);

// Every picture of the page shown and painted once: the background, and both feedback
// pictures as after a failed and after a perfect Check.
void PaintEveryPicture(ui::TDrillPageForm& page);

// The threads of this process, as the kernel lists them.
qsizetype ThreadCount();

[[noreturn]] void FailNotOfKind(const QWidget& window, const QString& name);
[[noreturn]] void FailNoChild(const QObject& parent, const QString& name);

// Any named child of a window (a timer, a menu action, a control) of the kind asked for, as a
// pointer that is never null.
template <typename TChild>
TChild* Find(const QObject& parent, const QString& name) {
    auto* const child = parent.findChild<TChild*>(name);
    if (!child) {
        FailNoChild(parent, name);
    }
    return child;
}

template <typename TControl>
TControl& ControlAs(const QWidget& window, const QString& name) {
    auto* const control = qobject_cast<TControl*>(&Control(window, name));
    if (!control) {
        FailNotOfKind(window, name);
    }
    return *control;
}

} // namespace test_support
