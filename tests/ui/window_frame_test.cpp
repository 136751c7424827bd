// On a real X server with a window manager (run through tests/x11/x11_session.py), every
// page's outer rectangle, frame and title bar included, is where the layout table puts it.
// The X server's and the window manager's own account is the judge, not only Qt's.

#include "tests/support/pages.h"
#include "tests/support/x11_window_probe.h"

#include <vector>

namespace {

const QRect OuterRectangles[8] = {
    {192, 124, 870, 550}, {194, 165, 875, 507}, {241, 136, 901, 553}, {232, 126, 921, 558},
    {250, 162, 886, 518}, {341, 113, 876, 522}, {231, 152, 885, 529}, {217, 136, 929, 572},
};

} // namespace

class TWindowFrameTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != "xcb") {
            QFAIL("needs an X server: run through tests/x11/x11_session.py");
        }
        // Built in the application's order, so the main page asks the window manager.
        for (int page = 0; page < 8; ++page) {
            pages_.push_back(ui_test::MakePage(page));
        }
        for (auto& page : pages_) {
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        }
    }

    void outerRectangleMatchesTheTable_data() { ui_test::AddPageRows(); }

    void outerRectangleMatchesTheTable() {
        QFETCH(int, page);
        const QRect expected = OuterRectangles[page];
        QTRY_COMPARE(ui_test::FrameOnScreen(pages_[page]->winId()), expected);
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
