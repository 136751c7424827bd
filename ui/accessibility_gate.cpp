#include "ui/accessibility_gate.h"

#include "ui/run_once.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QObject>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {

// Kept on a window from its first showing on, so that a window hidden again is still heard.
constexpr char ShownMark[] = "drillShownOnce";

QAccessible::UpdateHandler PreviousHandler = nullptr;

QWidget* WindowOf(QObject* object) {
    while (object && !object->isWidgetType()) {
        object = object->parent();
    }
    return object ? static_cast<QWidget*>(object)->window() : nullptr;
}

bool HasBeenShown(QWidget& window) {
    if (window.isVisible()) {
        if (!window.property(ShownMark).toBool()) {
            window.setProperty(ShownMark, true);
        }
        return true;
    }
    return window.property(ShownMark).toBool();
}

void PassOnUnlessNeverShown(QAccessibleEvent* event);

// Qt hands an event to the platform's bridge itself when no handler is installed; that default
// has no public name, so the event is handed back to Qt with this handler out of the way. (Qt
// would apply a table's model change a second time on the way; the program has no tables.)
void PassOn(QAccessibleEvent* event) {
    if (PreviousHandler) {
        PreviousHandler(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(PassOnUnlessNeverShown);
}

void PassOnUnlessNeverShown(QAccessibleEvent* event) {
    QObject* object = event->object();
    if (!object) {
        if (QAccessibleInterface* const target = event->accessibleInterface()) {
            object = target->object();
        }
    }
    if (QWidget* const window = WindowOf(object); window && !HasBeenShown(*window)) {
        return;
    }
    PassOn(event);
}

} // namespace

void KeepNeverShownWindowsQuiet() {
    RunOnce([] { PreviousHandler = QAccessible::installUpdateHandler(PassOnUnlessNeverShown); });
}

} // namespace ui
