#include "ui/startup/startup_trace.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace ui {

namespace {

using TClock = std::chrono::steady_clock;

std::optional<TClock::time_point>& Begun() {
    static std::optional<TClock::time_point> begun;
    return begun;
}

// Sees the window's first expose; the window paints and hands the picture to the display
// while that event is handled, so the watch has the window handle it there and then, and the
// end of that is the end of the first paint. (The turn of the loop after it would come only
// after whatever else that turn runs, such as the building of a hidden page.) It is the last
// of the window's filters to see the event, so every other one has seen it already, and the
// window alone is given it, not the filters once more.
class TFirstPaintWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* const window = qobject_cast<QWindow*>(watched);
        if (!window || event->type() != QEvent::Expose || !window->isExposed()) {
            return false;
        }
        TraceStartupStage("main window exposed, painting");
        watched->removeEventFilter(this);
        watched->event(event);
        TraceStartupStage("main window painted");
        deleteLater();
        return true;
    }
};

} // namespace

void BeginStartupTrace() {
    const char* const wanted = std::getenv("DRILL_STARTUP_TRACE");
    if (wanted && std::strcmp(wanted, "1") == 0) {
        Begun() = TClock::now();
    }
}

void TraceStartupStage(const char* what) {
    if (!Begun()) {
        return;
    }
    const std::chrono::duration<double, std::milli> since = TClock::now() - *Begun();
    std::fprintf(stderr, "startup-trace: %8.1f ms  %s\n", since.count(), what);
    std::fflush(stderr);
}

void TraceFirstPaint(QWidget& window) {
    if (!Begun()) {
        return;
    }
    window.winId();
    window.windowHandle()->installEventFilter(new TFirstPaintWatch(&window));
}

} // namespace ui
