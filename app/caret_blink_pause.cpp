#include "app/caret_blink_pause.h"

#include <QApplication>
#include <QEvent>

namespace app {

namespace {

bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

} // namespace

TCaretBlinkPause::TCaretBlinkPause(int idleMs) : flashTimeMs_(QApplication::cursorFlashTime()) {
    idle_.setSingleShot(true);
    idle_.setTimerType(Qt::CoarseTimer);
    idle_.setInterval(idleMs);
    connect(&idle_, &QTimer::timeout, this, &TCaretBlinkPause::Pause);
    qApp->installEventFilter(this);
    idle_.start();
}

TCaretBlinkPause::~TCaretBlinkPause() {
    qApp->removeEventFilter(this);
    Resume();
}

bool TCaretBlinkPause::eventFilter(QObject* watched, QEvent* event) {
    // Every input event passes here once per receiver on its way up; restarting the idle timer
    // is cheap, and only the first event after a pause changes anything.
    if (IsInput(event->type())) {
        Resume();
        idle_.start();
    }
    return QObject::eventFilter(watched, event);
}

void TCaretBlinkPause::Pause() {
    if (!paused_ && flashTimeMs_ > 0) {
        paused_ = true;
        // Edit boxes follow the style hint at once: their blink timer stops, the caret is shown.
        QApplication::setCursorFlashTime(0);
    }
}

void TCaretBlinkPause::Resume() {
    if (paused_) {
        paused_ = false;
        QApplication::setCursorFlashTime(flashTimeMs_);
    }
}

} // namespace app
