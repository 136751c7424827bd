// Measures one start of one program on the current X display and prints key=value lines:
// when its main window was mapped, first drawn over every pixel and then left alone; its
// memory a while later; and optionally what it costs and redraws while nobody touches it.
// It reports and never judges: the driver compares programs.

#include "key_press.h"
#include "launch.h"
#include "proc_stats.h"
#include "redraw_provocation.h"
#include "x_watch.h"

#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::chrono;
using bench::TClock;

// The defaults hold for options left out of the command line. An idle of zero skips the idle
// measurement, and an empty mainTitle or mappedFile turns off the title filter or the mapped-file
// line.
struct TOptions {
    milliseconds settle{300};
    milliseconds memoryAfter{3000};
    milliseconds idle{0};
    // Counted from the program's exec for the main window's drawing and focus; the wait for Form8
    // gets the whole span again from the key press.
    milliseconds timeout{20000};
    bool provokeRedraws = false;
    bool pressAltNine = false;
    std::string mainTitle;
    std::string mappedFile;
    std::vector<int> cpus;
    std::vector<std::string> command;
};

// "0,1" gives {0, 1}; anything but digits and commas gives nothing.
std::optional<std::vector<int>> ParseCpuList(std::string_view list) {
    std::vector<int> cpus;
    while (!list.empty()) {
        const auto comma = list.find(',');
        const std::string_view number = list.substr(0, comma);
        // An empty item is refused as well, so "0,,1" gives nothing. An empty list never enters
        // the loop and gives an empty vector.
        if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) {
            return std::nullopt;
        }
        cpus.push_back(std::atoi(std::string(number).c_str()));
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return cpus;
}

// Every option is a name followed by a value, the 0|1 switches included, which is why the loop
// moves by two. A name without a value, an unknown name or an empty command gives nothing, and
// main then prints the usage.
std::optional<TOptions> ParseOptions(int argc, char** argv) {
    TOptions options;
    int index = 1;
    for (; index < argc && std::string_view(argv[index]) != "--"; index += 2) {
        if (index + 1 >= argc) {
            return std::nullopt;
        }
        const std::string_view name = argv[index];
        // Converted before the name is known. For a title, file name or CPU list the number means
        // nothing, and those branches read argv again instead.
        const milliseconds value{std::atol(argv[index + 1])};
        if (name == "--settle-ms") {
            options.settle = value;
        } else if (name == "--memory-after-ms") {
            options.memoryAfter = value;
        } else if (name == "--idle-ms") {
            options.idle = value;
        } else if (name == "--timeout-ms") {
            options.timeout = value;
        } else if (name == "--provoke-redraws") {
            options.provokeRedraws = value.count() != 0;
        } else if (name == "--press-alt-9") {
            options.pressAltNine = value.count() != 0;
        } else if (name == "--main-title") {
            options.mainTitle = argv[index + 1];
        } else if (name == "--mapped-file") {
            options.mappedFile = argv[index + 1];
        } else if (name == "--cpus") {
            const auto cpus = ParseCpuList(argv[index + 1]);
            if (!cpus) {
                return std::nullopt;
            }
            options.cpus = *cpus;
        } else {
            // Refused rather than skipped, so a misspelt option cannot lead to a measurement with
            // default settings.
            return std::nullopt;
        }
    }
    // The first step passes over "--". With "--idle-ms 5000 -- prog a" the loop above stops at
    // index 3 and the command starts at 4. Without "--" the index is already at argc, so the
    // command stays empty and is refused below.
    for (++index; index < argc; ++index) {
        options.command.emplace_back(argv[index]);
    }
    if (options.command.empty()) {
        return std::nullopt;
    }
    return options;
}

double MillisecondsBetween(TClock::time_point from, TClock::time_point to) {
    return duration<double, std::milli>(to - from).count();
}

// The main window's title where the program's first window is not its main one (under wine,
// Project1 maps its task-bar entry first); empty otherwise.
std::string MainTitle;

// The program's first ordinary top-level window to be mapped, or the one titled as the main
// window; menus and tooltips bypass the window manager and do not count.
const bench::TWatchedWindow* MainWindow(const bench::TTopLevelWatch& watch, pid_t pid) {
    const bench::TWatchedWindow* first = nullptr;
    for (const auto& window : watch.Windows()) {
        // Tests mappedAt, the time of mapping, and not mapped, the present state: ProvokeRedraws
        // goes on using the result while the window is minimised.
        if (window.ownerPid == pid && window.mappedAt && !window.overrideRedirect &&
            (MainTitle.empty() || window.title == MainTitle) &&
            (!first || *window.mappedAt < *first->mappedAt)) {
            first = &window;
        }
    }
    return first;
}

// The program's mapped ordinary window with this title.
const bench::TWatchedWindow* WindowTitled(const bench::TTopLevelWatch& watch, pid_t pid,
                                          std::string_view title) {
    for (const auto& window : watch.Windows()) {
        if (window.ownerPid == pid && window.mappedAt && !window.overrideRedirect &&
            window.title == title) {
            return &window;
        }
    }
    return nullptr;
}

// On Linux steady_clock reads CLOCK_MONOTONIC, the clock ticker_start_log.cpp stamps its lines
// with, so the printed exec time can be subtracted from the times in that log.
std::int64_t MonotonicNs(TClock::time_point at) {
    return duration_cast<nanoseconds>(at.time_since_epoch()).count();
}

// Ties waiting to the one launched program: each wait keeps the watch's event queue drained and
// notices the program's end. It holds the watch by reference, so the watch must outlive it.
class TRun {
public:
    TRun(bench::TTopLevelWatch& watch, bench::TLaunched launched)
        : watch_(watch), launched_(launched) {}

    // Waits for events until `done` holds or `until` passes; false when the program or the
    // display went away.
    template <typename TDone>
    bool WaitFor(TClock::time_point until, TDone done) {
        pollfd display{watch_.Fd(), POLLIN, 0};
        while (true) {
            const auto now = TClock::now();
            // Drained before anything is tested, so that the condition sees the latest events.
            // They are stamped with this time, which makes the loop's pace the limit on how exact
            // the paint times are.
            watch_.Drain(now);
            if (watch_.Broken() || bench::HasExited(launched_.pid)) {
                return false;
            }
            // Running out of time also returns true, so a caller that needs the condition must
            // test it again afterwards. The condition is tried at least once, even when the
            // deadline has already passed.
            if (done(now) || now >= until) {
                return true;
            }
            const auto left = duration_cast<milliseconds>(until - now).count();
            // The cap of 10 ms is there because some changes bring no event on this connection:
            // the program's exit, the end of the settle time. Adding one makes up for the cast's
            // rounding down: with 0.4 ms left it waits 1 ms instead of spinning with a zero
            // timeout.
            poll(&display, 1, static_cast<int>(std::min<long>(left + 1, 10)));
        }
    }

private:
    bench::TTopLevelWatch& watch_;
    bench::TLaunched launched_;
};

// Divides by the time that really passed, not the time asked for. It must not be zero; Measure
// comes here only when an idle time was requested.
void PrintIdle(const bench::TTopLevelWatch& watch, pid_t pid, const bench::TCpuDelta& cpu,
               milliseconds idle) {
    const double seconds = duration<double>(idle).count();
    std::printf("idle_s=%.3f\n", seconds);
    // For example, 50,000,000 ns of CPU time over 5 s is 1 percent of one CPU. The sum runs over
    // threads, so a busy program with several can pass 100.
    std::printf("idle_cpu_percent=%.4f\n", 100.0 * static_cast<double>(cpu.cpuNs) / 1e9 / seconds);
    std::printf("idle_cpu_ticks=%ld\n", cpu.clockTicks);
    std::printf("wakeups_per_s=%.3f\n", static_cast<double>(cpu.wakeUps) / seconds);
    std::printf("main_thread_wakeups_per_s=%.3f\n",
                static_cast<double>(cpu.mainThreadWakeUps) / seconds);
    std::printf("preemptions_per_s=%.3f\n", static_cast<double>(cpu.preemptions) / seconds);
    // Goes through all windows of the process, menus and unmapped ones included, since drawing in
    // any of them is part of the idle cost.
    for (const auto& window : watch.Windows()) {
        if (window.ownerPid != pid) {
            continue;
        }
        const auto& box = window.drawnBounds;
        // Becomes a list such as "0,0,20x10 5,30,40x12": position, then size, with a space between
        // rectangles. It stays empty when nothing was drawn.
        std::string first;
        for (const auto& drawn : window.firstDrawn) {
            // Appended piece by piece: prefixing a temporary string draws GCC 12's false
            // -Wrestrict warning at -O3 (GCC bug 105329).
            if (!first.empty()) {
                first += ' ';
            }
            first += std::to_string(drawn.x) + ',' + std::to_string(drawn.y) + ',' +
                     std::to_string(drawn.width) + 'x' + std::to_string(drawn.height);
        }
        std::printf("idle_window=%s|mapped=%d|rects_per_s=%.3f|pixels_per_s=%.1f|bounds=%d,%d,%dx%d"
                    "|first=%s\n",
                    window.title.c_str(), window.mapped ? 1 : 0,
                    static_cast<double>(window.drawnRects) / seconds,
                    static_cast<double>(window.drawnPixels) / seconds, box.x, box.y, box.width,
                    box.height, first.c_str());
    }
}

// Minimise and restore the main window, then pass another window over it, and say how much
// of it was drawn again each time, so that a log of decodes can be read against real redraws.
void ProvokeRedraws(bench::TTopLevelWatch& watch, TRun& run, pid_t pid, TClock::time_point execAt) {
    const auto mainId = MainWindow(watch, pid)->id;
    // Looked up afresh at each use, because the pointer leads into the watch's vector, which may
    // move its elements when a new window is added during a wait. Only the id is kept.
    const auto main = [&] {
        return MainWindow(watch, pid);
    };
    // A condition that never holds turns WaitFor into a sleep that still handles drawing events,
    // so that they are counted.
    const auto never = [](TClock::time_point) {
        return false;
    };
    std::printf("provoke_from_ms=%.2f\n", MillisecondsBetween(execAt, TClock::now()));

    // Reset before the request, so that the count covers everything drawn from the minimising to
    // the end of the pause after the restore.
    watch.ResetDrawnCounts();
    bench::RequestMinimise(watch.Connection(), watch.Root(), mainId);
    const bool minimised = run.WaitFor(TClock::now() + 3s, [&](auto) { return !main()->mapped; });
    bench::RequestActivation(watch.Connection(), watch.Root(), mainId);
    run.WaitFor(TClock::now() + 3s, [&](auto) { return main()->mapped; });
    run.WaitFor(TClock::now() + 500ms, never);
    std::printf("restore_minimised=%d\nrestore_redrawn_pixels=%lld\n",
                minimised && main()->mapped ? 1 : 0, static_cast<long long>(main()->drawnPixels));

    watch.ResetDrawnCounts();
    {
        // The inner block destroys the passing window before the last pause, so redrawing that
        // follows its departure still falls into the count.
        bench::TPassingWindow passing(watch.Connection(), watch.Root(), mainId);
        while (passing.Step()) {
            run.WaitFor(TClock::now() + 20ms, never);
        }
    }
    run.WaitFor(TClock::now() + 500ms, never);
    std::printf("passing_redrawn_pixels=%lld\n", static_cast<long long>(main()->drawnPixels));
}

// Presses Alt+9 as soon as the main window is completely drawn and has the keyboard, and
// measures how long the page for 9 takes to appear completely drawn.
int MeasureAltNine(bench::TTopLevelWatch& watch, TRun& run, const bench::TLaunched& launched,
                   milliseconds timeout) {
    const auto& execAt = launched.execAt;
    const auto main = [&] {
        return MainWindow(watch, launched.pid);
    };
    // This deadline and the one for focus both run from exec: with a timeout of 20 s, a window
    // drawn whole at 4 s leaves 16 s for getting the focus.
    const bool drawn =
        run.WaitFor(execAt + timeout, [&](auto) { return main() && main()->completeAt; });
    if (!drawn || !main() || !main()->completeAt) {
        std::fprintf(stderr, "startup_probe: the main window was never drawn whole\n");
        return 1;
    }
    const auto mainId = main()->id;
    const bool focused = run.WaitFor(
        execAt + timeout, [&](auto) { return bench::FocusedWindow(watch.Connection()) == mainId; });
    if (!focused || !bench::PressAltDigit(watch.Connection(), '9')) {
        std::fprintf(stderr, "startup_probe: Alt+9 could not be pressed on the main window\n");
        return 1;
    }
    const auto pressedAt = TClock::now();
    // Null until the page is mapped, so each use tests the pointer before completeAt.
    const auto form8 = [&] {
        return WindowTitled(watch, launched.pid, "Form8");
    };
    const bool shown =
        run.WaitFor(pressedAt + timeout, [&](auto) { return form8() && form8()->completeAt; });
    if (!shown || !form8() || !form8()->completeAt) {
        std::fprintf(stderr, "startup_probe: Form8 was never drawn whole after Alt+9\n");
        return 1;
    }
    // Printed only now that every step has succeeded, so a failed run leaves no paint or Alt+9
    // figures on the output.
    std::printf("first_complete_paint_ms=%.2f\n", MillisecondsBetween(execAt, *main()->completeAt));
    std::printf("alt9_pressed_ms=%.2f\n", MillisecondsBetween(execAt, pressedAt));
    std::printf("alt9_focus_wait_ms=%.2f\n", MillisecondsBetween(*main()->completeAt, pressedAt));
    std::printf("alt9_to_form8_paint_ms=%.2f\n",
                MillisecondsBetween(pressedAt, *form8()->completeAt));
    return 0;
}

// Returns 2 when nothing could be measured, 1 when the program did not reach the awaited state and
// 0 otherwise. Once the program has started, every return is preceded by Stop.
int Measure(const TOptions& options) {
    // Connected before the launch, so that the program's first window cannot be mapped unseen.
    auto watch = bench::TTopLevelWatch::Connect();
    if (!watch) {
        std::fprintf(stderr, "startup_probe: no X display with the DAMAGE extension\n");
        return 2;
    }
    const auto launched = bench::Launch(options.command, options.cpus);
    if (launched.pid <= 0) {
        std::fprintf(stderr, "startup_probe: cannot start %s\n", options.command[0].c_str());
        return 2;
    }
    std::printf("network=%s\n", bench::NetworkName(launched.network));
    std::printf("exec_monotonic_ns=%lld\n", static_cast<long long>(MonotonicNs(launched.execAt)));
    TRun run(*watch, launched);
    const auto& execAt = launched.execAt;
    // This mode replaces the rest: no memory, idle or redraw figures follow it.
    if (options.pressAltNine) {
        const int result = MeasureAltNine(*watch, run, launched, options.timeout);
        bench::Stop(launched.pid);
        return result;
    }

    const bool alive = run.WaitFor(execAt + options.timeout, [&](TClock::time_point now) {
        const auto* main = MainWindow(*watch, launched.pid);
        // Each new drawing puts the end off: last drawn at 500 ms with a settle time of 300 ms,
        // the window counts as settled at 800 ms at the earliest.
        return main && main->completeAt && now - *main->lastDrawnAt >= options.settle;
    });
    const auto* main = MainWindow(*watch, launched.pid);
    if (!alive || !main || !main->completeAt) {
        std::fprintf(stderr, "startup_probe: %s never drew its whole main window\n",
                     options.command[0].c_str());
        bench::Stop(launched.pid);
        return 1;
    }
    std::printf("main_window=%s\n", main->title.c_str());
    std::printf("map_ms=%.2f\n", MillisecondsBetween(execAt, *main->mappedAt));
    std::printf("first_complete_paint_ms=%.2f\n", MillisecondsBetween(execAt, *main->completeAt));
    std::printf("settled_paint_ms=%.2f\n", MillisecondsBetween(execAt, *main->lastDrawnAt));

    // Copied out because the waits below may leave the main pointer dangling; it is not used after
    // this.
    const auto settledAt = *main->lastDrawnAt;
    const auto never = [](TClock::time_point) {
        return false;
    };
    // Counted from the last drawing, so with the defaults about 300 of the 3000 ms have already
    // gone by. Being tied to the paint, the moment is comparable between fast and slow starters.
    run.WaitFor(settledAt + options.memoryAfter, never);
    // When the figures cannot be read, their lines are left out rather than printed as zeros.
    if (const auto memory = bench::ReadMemory(launched.pid)) {
        std::printf("vmrss_kb=%ld\npss_kb=%ld\npss_anon_kb=%ld\npss_file_kb=%ld\n"
                    "private_kb=%ld\nthreads=%d\n",
                    memory->vmRssKb, memory->pssKb, memory->pssAnonKb, memory->pssFileKb,
                    memory->privateKb, memory->threads);
    }
    if (!options.mappedFile.empty()) {
        std::printf("maps_file=%d\n", bench::MapsFile(launched.pid, options.mappedFile) ? 1 : 0);
    }

    if (options.idle.count() > 0) {
        // Clears what the start-up drew, so that the rates cover the idle time alone.
        watch->ResetDrawnCounts();
        const auto before = bench::ReadCpu(launched.pid);
        const auto idleFrom = TClock::now();
        std::printf("idle_from_ms=%.2f\n", MillisecondsBetween(execAt, idleFrom));
        run.WaitFor(idleFrom + options.idle, never);
        const auto after = bench::ReadCpu(launched.pid);
        const auto idle = duration_cast<milliseconds>(TClock::now() - idleFrom);
        if (before && after) {
            // The process id serves as the main thread's id too, since on Linux the two are equal.
            PrintIdle(*watch, launched.pid, bench::Difference(*before, *after, launched.pid), idle);
        }
    }
    // Comes after the idle measurement, whose counts the provoked redraws would otherwise swell.
    if (options.provokeRedraws) {
        ProvokeRedraws(*watch, run, launched.pid, execAt);
    }
    bench::Stop(launched.pid);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const auto options = ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: startup_probe [--settle-ms N] [--memory-after-ms N] "
                             "[--idle-ms N] [--timeout-ms N] [--provoke-redraws 0|1] "
                             "[--press-alt-9 0|1] [--main-title TITLE] [--mapped-file NAME] "
                             "[--cpus N,N...] -- program [arguments]\n");
        return 2;
    }
    // Has to be set before Measure, because MainWindow reads it at every lookup.
    MainTitle = options->mainTitle;
    return Measure(*options);
}
