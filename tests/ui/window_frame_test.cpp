// On a real X server with a window manager (run through tests/harness/x11_session.py), every
// page's outer rectangle, frame and title bar included, is where the layout table puts it.
// The X server's and the window manager's own account is the judge, not only Qt's.

#include "tests/support/designed_windows.h"
#include "tests/support/pages.h"
#include "tests/support/x11_window_probe.h"

#include <vector>

class TWindowFrameTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != "xcb") {
            QFAIL("needs an X server: run through tests/harness/x11_session.py");
        }
        // Built in the application's order, so the main page asks the window manager.
        for (int page = 0; page < 8; ++page) {
            pages_.push_back(test_support::MakePage(page));
        }
        for (auto& page : pages_) {
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        }
    }

    void outerRectangleMatchesTheTable_data() { test_support::AddPageRows(); }

    void outerRectangleMatchesTheTable() {
        QFETCH(int, page);
        const QRect expected = test_support::DesignedOuterRectangle(page);
        QTRY_COMPARE(test_support::FrameOnScreen(pages_[page]->winId()), expected);
        QCOMPARE(pages_[page]->frameGeometry(), expected);
    }

    void cleanupTestCase() { pages_.clear(); }

private:
    std::vector<std::unique_ptr<ui::TDrillPageForm>> pages_;
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TWindowFrameTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_frame_test.moc"
