// Minimising together on X11, on the offscreen platform: the open pages are iconified with the
// main window and come back with it. On Windows they are hidden with the program's task-bar
// entry instead, which only the real program shows (tests/wine).

#include "app/application_windows.h"
#include "app/show_page.h"
#include "app/unit1.h"
#include "tests/support/offscreen.h"

#include <QApplication>
#include <QTest>
#include <memory>

namespace {

class WindowGroupTest : public QObject {
    Q_OBJECT
private slots:
    void minimisingTheMainWindowTakesTheOpenPagesWithIt();
};

void WindowGroupTest::minimisingTheMainWindowTakesTheOpenPagesWithIt() {
    app::TApplicationWindows windows(QStringLiteral("Project1"));
    app::TForm1& main = windows.MainForm();
    main.show();
    QApplication::setActiveWindow(&main);
    QVERIFY(QTest::qWaitForWindowActive(&main));
    ui::TDrillPageForm& form2 = windows.Page(1);
    ui::TDrillPageForm& form5 = windows.Page(4);
    ui::TDrillPageForm& minimisedAlone = windows.Page(6);
    for (ui::TDrillPageForm* form : {&form2, &form5, &minimisedAlone}) {
        app::ShowPage(*form);
    }
    minimisedAlone.showMinimized();
    QVERIFY(!(main.windowState() & Qt::WindowMinimized));

    main.showMinimized();
    QVERIFY(form2.windowState() & Qt::WindowMinimized);
    QVERIFY(form5.windowState() & Qt::WindowMinimized);
    QVERIFY(windows.Page(2).isHidden()); // never opened, stays hidden

    main.showNormal();
    QVERIFY(!(form2.windowState() & Qt::WindowMinimized));
    QVERIFY(!(form5.windowState() & Qt::WindowMinimized));
    QVERIFY(minimisedAlone.windowState() & Qt::WindowMinimized);
    QVERIFY(windows.Page(2).isHidden());
    QTRY_COMPARE(QApplication::activeWindow(), &main);

    form5.showMinimized();
    QVERIFY(!(main.windowState() & Qt::WindowMinimized));
    QVERIFY(!(form2.windowState() & Qt::WindowMinimized));
}

} // namespace

int main(int argc, char* argv[]) {
    return test_support::RunOnOffscreenPlatform<WindowGroupTest>(argc, argv);
}

#include "window_group_test.moc"
