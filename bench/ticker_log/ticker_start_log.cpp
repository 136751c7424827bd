// Preloaded into a program under measurement, notes when each page's ticker starts: the time
// and the name of the window that owns it. A page starts its ticker as the last step of
// building its controls, so the benchmark reads from this log when every page has been
// built; the program is not changed.

#include <QByteArray>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

using TStart = void (*)(QTimer*);

int LogFile() {
    static const int file = [] {
        const char* path = std::getenv("DRILL_BENCH_TICKER_LOG");
        return path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    return file;
}

void Note(const QTimer& timer) {
    const QObject* const owner = timer.parent();
    if (LogFile() < 0 || !owner || timer.objectName() != QLatin1String("Timer1")) {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const QByteArray window = owner->objectName().toUtf8();
    char line[160];
    const int length = std::snprintf(
        line, sizeof line, "%lld %s\n",
        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, window.constData());
    if (length > 0 && static_cast<std::size_t>(length) < sizeof line) {
        [[maybe_unused]] const auto written = write(LogFile(), line, static_cast<size_t>(length));
    }
}

TStart RealStart() {
    static const auto real = reinterpret_cast<TStart>(dlsym(RTLD_NEXT, "_ZN6QTimer5startEv"));
    return real;
}

} // namespace

// Takes the place of Qt's own QTimer::start() for the calls the program makes.
void QTimer::start() {
    RealStart()(this);
    Note(*this);
}
