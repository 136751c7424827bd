#include "ui/windowing/window_group.h"

#include "ui/windowing/windowing_system.h"

#include <QEvent>
#include <QWindowStateChangeEvent>
#include <algorithm>

namespace app {

TWindowGroupMinimiser::TWindowGroupMinimiser(QWidget& mainWindow) : mainWindow_(mainWindow) {
    mainWindow_.installEventFilter(this);
}

void TWindowGroupMinimiser::addPage(QWidget& page) {
    bottomToTop_.insert(bottomToTop_.begin(), &page);
    page.installEventFilter(this);
}

bool TWindowGroupMinimiser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &mainWindow_ && event->type() == QEvent::WindowStateChange) {
        const bool wasMinimised =
            static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
        const bool isMinimised = mainWindow_.windowState() & Qt::WindowMinimized;
        if (!wasMinimised && isMinimised) {
            minimisePages();
        } else if (wasMinimised && !isMinimised) {
            restorePages();
        }
    } else if (watched != &mainWindow_ && event->type() == QEvent::WindowActivate) {
        noteActivated(static_cast<QWidget*>(watched));
    }
    return false;
}

void TWindowGroupMinimiser::noteActivated(QWidget* page) {
    const auto found = std::find(bottomToTop_.begin(), bottomToTop_.end(), page);
    if (found != bottomToTop_.end()) {
        std::rotate(found, found + 1, bottomToTop_.end());
    }
}

void TWindowGroupMinimiser::minimisePages() {
    minimisedWithMain_.clear();
    for (const QPointer<QWidget>& page : bottomToTop_) {
        if (page && page->isVisible() && !(page->windowState() & Qt::WindowMinimized)) {
            minimisedWithMain_.push_back(page);
            ui::windowing::MinimiseWithMainWindow(*page);
        }
    }
}

void TWindowGroupMinimiser::restorePages() {
    for (const QPointer<QWidget>& page : minimisedWithMain_) {
        if (page) {
            ui::windowing::RestoreWithMainWindow(*page);
        }
    }
    minimisedWithMain_.clear();
    // Restored windows are activated by the window manager; the main window must end on top.
    mainWindow_.raise();
    mainWindow_.activateWindow();
}

} // namespace app
