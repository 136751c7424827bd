#pragma once

// Start-up without a usable display. Left alone, Qt prints a page of plugin diagnostics and
// aborts with a core dump; a pupil or a launcher should instead see one line and a plain
// failure exit code.

#include <QString>

namespace app {

inline constexpr int NoDisplayExitCode = 1;

// While it lives, a fatal Qt message (a platform plugin that cannot start) prints the
// no-display line and ends the process with NoDisplayExitCode instead of aborting.
// Other messages are held back and passed on when the guard ends, so that a failed start
// prints exactly one line.
class TPlatformStartGuard {
public:
    explicit TPlatformStartGuard(const QString& programTitle);
    ~TPlatformStartGuard();
    TPlatformStartGuard(const TPlatformStartGuard&) = delete;
    TPlatformStartGuard& operator=(const TPlatformStartGuard&) = delete;
};

// Prints the no-display line on stderr.
void ReportNoDisplay(const QString& programTitle);

} // namespace app
