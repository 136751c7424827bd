// Prints what the page windows cost: building all eight, the first paint of a page (with its
// background decode), a ticker step with its repaint, a Check with its repaint, and the
// memory the pictures of a page hold. Not a test: it asserts nothing and only reports.
// Usage: page_benchmark [rounds]   (offscreen unless QT_QPA_PLATFORM names another platform)

#include "tests/support/offscreen.h"
#include "tests/support/pages.h"
#include "ui/media/pictures.h"
#include "ui/widgets/picture_box.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Both are in milliseconds. The minimum is the round least disturbed by other work, the median the
// usual cost.
struct TFigures {
    double minimum;
    double median;
};

// Times step alone; prepare runs before each round with the clock not yet started. rounds must be
// at least 1, because front() needs an element. With an even count the median is the upper of the
// two middle values: 20 rounds give index 10, the eleventh smallest.
TFigures Measure(int rounds, const std::function<void()>& prepare,
                 const std::function<void()>& step) {
    std::vector<double> milliseconds;
    for (int round = 0; round < rounds; ++round) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        step();
        milliseconds.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    return {milliseconds.front(), milliseconds[milliseconds.size() / 2]};
}

void Report(const char* what, TFigures figures) {
    std::printf("%-44s min %7.2f ms   median %7.2f ms\n", what, figures.minimum, figures.median);
}

// Delivers the posted events and then handles what is pending, so that a repaint asked for by a
// step is paid for inside that step's time and does not leak into the next round.
void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    // The platform has to be chosen before QApplication is constructed, since that is when Qt
    // loads its plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        test_support::SelectOffscreenPlatform();
    }
    QElapsedTimer startup;
    startup.start();
    QApplication application(argc, argv);
    // atoi gives 0 for text that is not a number, and max raises that to 1, so "abc" and "-3" both
    // run one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    std::printf("platform %s, %d rounds\n", qPrintable(QGuiApplication::platformName()), rounds);

    std::vector<std::unique_ptr<ui::TDrillPageForm>> pages;
    QElapsedTimer first;
    // Timed once, outside Measure, because only the first build pays for the one-time loading.
    first.start();
    for (int page = 0; page < 8; ++page) {
        pages.push_back(test_support::MakePage(page));
    }
    std::printf("%-44s %7.2f ms (fonts and style loaded on the way)\n",
                "first build of all eight pages", static_cast<double>(first.nsecsElapsed()) / 1e6);

    // The old pages are destroyed in the untimed part, which leaves construction alone in the
    // figure.
    Report("building all eight pages again",
           Measure(
               rounds, [&] { pages.clear(); },
               [&] {
                   for (int page = 0; page < 8; ++page) {
                       pages.push_back(test_support::MakePage(page));
                   }
               }));

    std::unique_ptr<ui::TDrillPageForm> shown;
    // Each round gets a new page, as only a page never shown before has a first paint to measure.
    // The last one stays in shown, visible, for the measurements that follow.
    Report("Form6: show and first paint (decode included)",
           Measure(
               rounds, [&] { shown = test_support::MakePage(5); },
               [&] {
                   shown->show();
                   if (!QTest::qWaitForWindowExposed(shown.get())) {
                       std::fprintf(stderr, "Form6 was never exposed\n");
                   }
                   Settle();
               }));

    Report("Form6: one ticker step and its repaint", Measure(
                                                         rounds, [] {},
                                                         [&] {
                                                             shown->Timer1Timer();
                                                             Settle();
                                                         }));

    // Button2Click runs untimed before each round, so every timed Button1Click starts after it.
    Report("Form6: a failed Check and its repaint", Measure(
                                                        rounds, [&] { shown->Button2Click(); },
                                                        [&] {
                                                            shown->Button1Click();
                                                            Settle();
                                                        }));

    qint64 pictureBytes = 0;
    for (const char* name : {"Image1", "Image2", "Image3"}) {
        const QSize size =
            test_support::ControlAs<ui::TPictureBox>(*shown, name).PictureDeviceSize();
        // Widened before multiplying, so the product is computed in 64 bits. A picture of 200 x
        // 100 device pixels adds 80000 bytes, printed as 78.1 KiB if it were the only one.
        pictureBytes += qint64(size.width()) * size.height() * 4;
    }
    std::printf("%-44s %7.1f KiB (its background is stored at 1920 x 1080)\n",
                "Form6: pictures held, at 4 bytes a pixel",
                static_cast<double>(pictureBytes) / 1024);
    std::printf("%-44s %7d\n", "picture decodes in this process", ui::PictureDecodeCount());
    // This clock was started before QApplication was constructed, so the figure includes that too.
    std::printf("%-44s %7.2f ms\n", "whole run", static_cast<double>(startup.nsecsElapsed()) / 1e6);
    return 0;
}
