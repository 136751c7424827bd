/*
 * Filters the events of the watched windows and, at each Show the program itself causes, sets the
 * window class and, for those recorded as pages, the task-bar exclusion.
 */
#include "app/window_show_hook.h"

#include "ui/windowing_system.h"

#include <QEvent>
#include <algorithm>

namespace app {

TWindowShowHook::TWindowShowHook(QString windowClass) : windowClass_(std::move(windowClass)) {}

void TWindowShowHook::watch(QWidget& window, TWindowRole role) {
    if (role == TWindowRole::Page) {
        // Kept only to compare addresses in eventFilter; the pointer is not dereferenced.
        pages_.push_back(&window);
    }
    window.installEventFilter(this);
}

bool TWindowShowHook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        auto& window = static_cast<QWidget&>(*watched);
        ui::windowing::SetWindowClass(window, windowClass_);
        if (std::find(pages_.begin(), pages_.end(), watched) != pages_.end()) {
            ui::windowing::KeepOutOfTaskbar(window);
        }
    }
    return false;
}

} // namespace app
