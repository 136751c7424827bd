#include "ui/widgets/menu_bar_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWindow>

namespace ui {

namespace {

// The press that starts Qt's Alt tap: Alt, or the logo key, with Alt as the only modifier.
bool IsAltTapPress(const QEvent& event) {
    if (event.type() != QEvent::ShortcutOverride) {
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(event);
    return (key.key() == Qt::Key_Alt || key.key() == Qt::Key_Meta) &&
           key.modifiers() == Qt::AltModifier;
}

} // namespace

TMenuBarKeys::TMenuBarKeys(QMenuBar& bar) : QObject(&bar), bar_(bar), window_(*bar.window()) {
    // Installed after the bar's own filter on the window, so it is asked first.
    window_.installEventFilter(this);
    connect(&bar_, &QMenuBar::triggered, this, &TMenuBarKeys::LeaveBar);
    connect(qApp, &QApplication::focusChanged, this, &TMenuBarKeys::RememberFocus);
}

bool TMenuBarKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        return FilterWindowEvent(event);
    }
    if (watched == nativeWindow_) {
        return FilterNativeWindowEvent(event);
    }
    return false;
}

bool TMenuBarKeys::FilterWindowEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        // Key and mouse events reach the native window first, undivided by widget.
        if (window_.windowHandle() != nativeWindow_) {
            nativeWindow_ = window_.windowHandle();
            nativeWindow_->installEventFilter(this);
        }
        break;
    case QEvent::ShortcutOverride:
        if (IsAltTapPress(*event)) {
            // A press sent again later, by a screen reader's bridge, is not the pupil's
            // press of now: the bar never hears of it.
            const bool live =
                liveAltPressTime_ == static_cast<const QKeyEvent*>(event)->timestamp();
            liveAltPressTime_.reset();
            return !live;
        }
        break;
    case QEvent::WindowDeactivate:
        if (window_.focusWidget() == &bar_ && focusBeforeBar_) {
            focusBeforeBar_->setFocus(Qt::ActiveWindowFocusReason);
        }
        break;
    default:
        break;
    }
    return false;
}

bool TMenuBarKeys::FilterNativeWindowEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Asked first of the native window, straight from the display, before the question
        // goes on to the focused widget and up to the window.
        liveAltPressTime_.reset();
        if (event->spontaneous() && IsAltTapPress(*event)) {
            liveAltPressTime_ = static_cast<const QKeyEvent*>(event)->timestamp();
        }
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        liveAltPressTime_.reset();
        break;
    case QEvent::MouseButtonPress: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        const QPoint onBar = bar_.mapFrom(&window_, mouse.position().toPoint());
        if (HasKeyboard() && !bar_.rect().contains(onBar)) {
            LeaveBar();
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void TMenuBarKeys::RememberFocus(QWidget* old, QWidget* now) {
    if (now == &bar_ && old && old != &bar_ && old->window() == &window_) {
        focusBeforeBar_ = old;
    }
}

bool TMenuBarKeys::HasKeyboard() const {
    return bar_.hasFocus() || bar_.activeAction() != nullptr;
}

void TMenuBarKeys::LeaveBar() {
    // The bar has no call that puts it at rest; Escape is its own way there: no item
    // highlighted, keyboard mode off, the focus back where it was.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar_, &escape);
}

} // namespace ui
