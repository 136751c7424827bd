/*
 * Hangs a one-shot event filter on the window, as its child, which runs the action at the first
 * Show the program itself causes and then takes itself off again.
 */
#include "ui/when_shown.h"

#include <QEvent>
#include <QWidget>

namespace ui {

namespace {

// Owned by the window until it has acted, then gone.
class TFirstShowAction : public QObject {
public:
    TFirstShowAction(QWidget& window, std::function<void()> action)
        : QObject(&window), action_(std::move(action)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            watched->removeEventFilter(this);
            action_();
            // Deleted later rather than here, because this object's own eventFilter is still
            // running.
            deleteLater();
        }
        return false;
    }

private:
    const std::function<void()> action_;
};

} // namespace

void WhenFirstShown(QWidget& window, std::function<void()> action) {
    new TFirstShowAction(window, std::move(action));
}

} // namespace ui
