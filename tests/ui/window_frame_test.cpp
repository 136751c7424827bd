// On a real X server with a window manager (run through tests/x11/x11_session.py), every
// page's outer rectangle, frame and title bar included, is where the layout table puts it.
// The X server's and the window manager's own account is the judge, not only Qt's.

#include "ui_test_support.h"

#include <QProcess>
#include <QRegularExpression>
#include <vector>

namespace {

const QRect OuterRectangles[8] = {
    {192, 124, 870, 550}, {194, 165, 875, 507}, {241, 136, 901, 553}, {232, 126, 921, 558},
    {250, 162, 886, 518}, {341, 113, 876, 522}, {231, 152, 885, 529}, {217, 136, 929, 572},
};

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(5000) ? QString::fromLocal8Bit(process.readAllStandardOutput())
                                         : QString();
}

// The outer rectangle as the X server and the window manager report it: the client window's
// place on the screen (xwininfo) grown by the frame the window manager drew around it (xprop).
QRect FrameOnScreen(WId window) {
    const QString id = QString::number(window);
    const QString client = Run("xwininfo", {"-id", id});
    const auto field = [&](const char* label) {
        return QRegularExpression(QString("%1:\\s+(-?\\d+)").arg(label))
            .match(client)
            .captured(1)
            .toInt();
    };
    const QRegularExpressionMatch extents =
        QRegularExpression("= (\\d+), (\\d+), (\\d+), (\\d+)")
            .match(Run("xprop", {"-id", id, "_NET_FRAME_EXTENTS"}));
    if (!extents.hasMatch()) {
        return {};
    }
    const QRect inner(field("Absolute upper-left X"), field("Absolute upper-left Y"),
                      field("Width"), field("Height"));
    return inner.marginsAdded(QMargins(extents.captured(1).toInt(), extents.captured(3).toInt(),
                                       extents.captured(2).toInt(), extents.captured(4).toInt()));
}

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
        QTRY_COMPARE(FrameOnScreen(pages_[page]->winId()), expected);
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
