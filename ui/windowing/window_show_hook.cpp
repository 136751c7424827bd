/*
 * Keeps the watched windows with their roles and, as an event filter on each, passes the role of
 * the one being shown and the program's title to JoinProgram.
 */
#include "ui/windowing/window_show_hook.h"

#include <QEvent>
#include <algorithm>

namespace app {

TWindowShowHook::TWindowShowHook(QString programTitle) : programTitle_(std::move(programTitle)) {}

void TWindowShowHook::watch(QWidget& window, TWindowRole role) {
    windows_.emplace_back(&window, role);
    window.installEventFilter(this);
}

bool TWindowShowHook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        const auto found =
            std::find_if(windows_.begin(), windows_.end(),
                         [watched](const auto& entry) { return entry.first == watched; });
        if (found != windows_.end()) {
            ui::windowing::JoinProgram(static_cast<QWidget&>(*watched), found->second,
                                       programTitle_);
        }
    }
    // False lets the window still handle its own Show event.
    return false;
}

} // namespace app
