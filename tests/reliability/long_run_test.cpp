// A whole day and more of ticks on every page, driven without waiting real time: the title
// comes back to its start text at the end of every full cycle, keeps its length and its box
// on every tick, and resident memory stays flat. Building and destroying all the windows over
// and over leaves nothing behind. Figures are printed.

#include "app/application_windows.h"
#include "process_memory.h"
#include "tests/support/offscreen.h"
#include "tests/support/pages.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

using reliability::ResidentKiB;
using test_support::Label;

namespace {

constexpr int MinimumTicks = 100'000;
// Allocator and font caches may still settle a little; a leak of even a few bytes per tick
// is far above this after 100,000 ticks.
constexpr long MemorySlackKiB = 2048;

} // namespace

class LongRunTest : public QObject {
    Q_OBJECT
private slots:
    void titleReturnsToItsStartOnEveryCycle_data();
    void titleReturnsToItsStartOnEveryCycle();
    void buildingAndDestroyingTheWindowsLeavesNothingBehind();
};

void LongRunTest::titleReturnsToItsStartOnEveryCycle_data() {
    test_support::AddPageRows();
}

void LongRunTest::titleReturnsToItsStartOnEveryCycle() {
    QFETCH(int, page);
    app::TApplicationWindows windows(QStringLiteral("Project1"));
    ui::TDrillPageForm& form = windows.Page(static_cast<std::size_t>(page));
    // Every tick comes from this loop, so the count is exact.
    test_support::Find<QTimer>(form, ui::names::Ticker)->stop();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QLabel* const title = Label(form, ui::names::Title);
    const QString start = title->text();
    const QRect startBox = title->geometry();
    const auto length = start.size();
    QCOMPARE(length, static_cast<qsizetype>(
                         drill::DrillCatalogue()[static_cast<std::size_t>(page)].title.size()));

    const auto runCycles = [&](qsizetype cycles) {
        for (qsizetype cycle = 0; cycle < cycles; ++cycle) {
            for (qsizetype step = 0; step < length; ++step) {
                form.Timer1Timer();
                if (title->text().size() != length) {
                    return false;
                }
            }
            QCoreApplication::processEvents();
            if (title->text() != start || title->geometry() != startBox) {
                return false;
            }
        }
        return true;
    };

    QVERIFY(runCycles(100));
    const std::optional<long> before = ResidentKiB();
    QVERIFY2(before, "VmRSS cannot be read from /proc/self/status");
    const qsizetype cycles = (MinimumTicks + length - 1) / length;
    QElapsedTimer timer;
    timer.start();
    const bool cyclesKept = runCycles(cycles);
    const double elapsedMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const std::optional<long> after = ResidentKiB();
    QVERIFY2(after, "VmRSS cannot be read from /proc/self/status");
    QVERIFY2(cyclesKept,
             qPrintable(QStringLiteral("title after a cycle: \"%1\"").arg(title->text())));

    const auto ticks = cycles * length;
    qInfo("%s: %lld ticks (%lld cycles of %lld), %.1f ms, %.2f us per tick; VmRSS %ld -> %ld KiB "
          "(%+ld KiB)",
          qPrintable(form.objectName()), static_cast<long long>(ticks),
          static_cast<long long>(cycles), static_cast<long long>(length), elapsedMs,
          elapsedMs * 1000.0 / static_cast<double>(ticks), *before, *after, *after - *before);
    QVERIFY(ticks >= MinimumTicks);
    QVERIFY2(!reliability::ResidentMemoryShowsLeaks || *after - *before <= MemorySlackKiB,
             qPrintable(QStringLiteral("resident memory grew by %1 KiB").arg(*after - *before)));
}

// A session touches every page (shown, answered, checked, ticked); once the windows are gone,
// no widget is left, and doing it all again does not add to resident memory.
void LongRunTest::buildingAndDestroyingTheWindowsLeavesNothingBehind() {
    const auto session = [] {
        app::TApplicationWindows windows(QStringLiteral("Project1"));
        for (std::size_t position = 0; position < windows.Count(); ++position) {
            ui::TDrillPageForm& form = windows.Page(position);
            form.show();
            test_support::Box(form, ui::names::AnswerBox(1))->setText(QStringLiteral("10"));
            form.Button1Click();
            form.Timer1Timer();
        }
        QCoreApplication::processEvents();
    };
    constexpr int WarmUpSessions = 5;
    constexpr int MeasuredSessions = 30;
    for (int i = 0; i < WarmUpSessions; ++i) {
        session();
    }
    QCOMPARE(QApplication::allWidgets().size(), 0);
    const std::optional<long> before = ResidentKiB();
    QVERIFY2(before, "VmRSS cannot be read from /proc/self/status");
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < MeasuredSessions; ++i) {
        session();
        QCOMPARE(QApplication::allWidgets().size(), 0);
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    }
    const std::optional<long> after = ResidentKiB();
    QVERIFY2(after, "VmRSS cannot be read from /proc/self/status");
    qInfo("%d sessions of eight windows built, used and destroyed: %.1f ms each; VmRSS %ld -> %ld "
          "KiB (%+ld KiB)",
          MeasuredSessions, static_cast<double>(timer.nsecsElapsed()) / 1e6 / MeasuredSessions,
          *before, *after, *after - *before);
    QVERIFY2(!reliability::ResidentMemoryShowsLeaks || *after - *before <= MemorySlackKiB,
             qPrintable(QStringLiteral("resident memory grew by %1 KiB").arg(*after - *before)));
}

int main(int argc, char* argv[]) {
    return test_support::RunOnOffscreenPlatform<LongRunTest>(argc, argv);
}

#include "long_run_test.moc"
