// Minimising together on a real X server under mutter, which offers a page kept out of the task
// bar no minimise action: such a page is withdrawn with the main window and mapped again when it
// comes back, and the main window is brought forward once the last of them is mapped. Run
// through tests/harness/x11_session.py --window-manager mutter.

#include "app/application_windows.h"
#include "app/show_page.h"
#include "app/unit1.h"

#include <QApplication>
#include <QTest>

class TWindowGroupX11Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != "xcb") {
            QFAIL("needs an X server: run through tests/harness/x11_session.py");
        }
    }

    // Closed while the main window comes back, before the window manager mapped it again: a
    // page that will not be mapped must not keep the main window waiting.
    void aPageClosedBeforeItIsMappedAgainDoesNotHoldTheMainWindowBack() {
        app::TApplicationWindows windows(QStringLiteral("Project1"));
        app::TForm1& main = windows.MainForm();
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        ui::TDrillPageForm& page = windows.Page(1);
        app::ShowPage(page);
        QVERIFY(QTest::qWaitForWindowActive(&page));

        main.showMinimized();
        QVERIFY2(page.isHidden(), "the page was not withdrawn with the main window");
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == nullptr, 10000);

        main.showNormal();
        QVERIFY(page.isVisible());
        page.hide();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &main, 10000);
    }
};

QTEST_MAIN(TWindowGroupX11Test)
#include "window_group_x11_test.moc"
