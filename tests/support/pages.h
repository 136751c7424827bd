#pragma once

// Shared by the page window tests: they run on Qt's offscreen platform, which they select
// themselves, with every page built as the application builds it.

#include "drill/catalogue.h"
#include "tests/support/offscreen.h"
#include "ui/drill_page_form.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <memory>

// A QTest main that picks the offscreen platform before the application object exists.
#define UI_OFFSCREEN_TEST_MAIN(TestClass)                                                          \
    int main(int argc, char** argv) {                                                              \
        SelectOffscreenPlatform();                                                                 \
        QApplication application(argc, argv);                                                      \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

namespace ui_test {

inline std::unique_ptr<ui::TDrillPageForm> MakePage(int position) {
    return std::make_unique<ui::TDrillPageForm>(drill::DrillCatalogue()[position]);
}

inline QWidget& Control(const QWidget& page, const QString& name) {
    auto* const control = page.findChild<QWidget*>(name);
    if (!control) {
        qFatal("no control named %s on %s", qPrintable(name), qPrintable(page.objectName()));
    }
    return *control;
}

template <typename TControl>
TControl& ControlAs(const QWidget& page, const QString& name) {
    auto* const control = qobject_cast<TControl*>(&Control(page, name));
    if (!control) {
        qFatal("%s on %s is not of the expected kind", qPrintable(name),
               qPrintable(page.objectName()));
    }
    return *control;
}

// Shows the page and waits until it is the active window.
inline bool ShowActive(QWidget& page) {
    page.show();
    page.activateWindow();
    return QTest::qWaitForWindowActive(&page);
}

inline QString PageName(int position) {
    const auto name = drill::DrillCatalogue()[position].name;
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// One data row per page, named by its window, in a column "page" holding its position.
inline void AddPageRows() {
    QTest::addColumn<int>("page");
    for (int page = 0; page < 8; ++page) {
        QTest::newRow(qPrintable(PageName(page))) << page;
    }
}

// Every picture of the page shown and painted once: the background, and both feedback
// pictures as after a failed and after a perfect Check.
inline void PaintEveryPicture(ui::TDrillPageForm& page) {
    page.show();
    page.Button1Click();
    Control(page, "Image2").show();
    page.grab();
}

// The threads of this process, as the kernel lists them.
inline qsizetype ThreadCount() {
    return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

} // namespace ui_test
