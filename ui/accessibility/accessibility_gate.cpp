#include "ui/accessibility/accessibility_gate.h"

#include "ui/base/run_once.h"
#include "ui/base/when_shown.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QObject>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {

// Set on a window at its first showing and kept, so that a window hidden again is still heard.
constexpr char ShownMark[] = "drillShownOnce";

// A handler that was there before the gate, or was installed while the gate stood aside: it
// gets what the gate lets through, in place of Qt's bridge.
QAccessible::UpdateHandler NextHandler = nullptr;

void PassOnUnlessNeverShown(QAccessibleEvent* event);

// Qt hands an event to its platform bridge itself only while no handler is installed; the
// bridge has no public entry of its own (only Qt's private platform headers reach it), so the
// handlers stand aside for the one event handed back. The guard puts back what was installed
// however the hand-back ends, and keeps a handler someone installed meanwhile behind the gate
// rather than dropping it. What the bridge raises while it handles the event is of the same,
// shown, window and would pass the gate anyway.
class TGateStandsAside {
public:
    TGateStandsAside() : installed_(QAccessible::installUpdateHandler(nullptr)) {}
    ~TGateStandsAside() {
        const QAccessible::UpdateHandler meanwhile = QAccessible::installUpdateHandler(installed_);
        if (meanwhile && meanwhile != installed_ && installed_ == PassOnUnlessNeverShown) {
            NextHandler = meanwhile;
        }
    }
    TGateStandsAside(const TGateStandsAside&) = delete;
    TGateStandsAside& operator=(const TGateStandsAside&) = delete;

private:
    const QAccessible::UpdateHandler installed_;
};

QWidget* WindowOf(QObject* object) {
    while (object && !object->isWidgetType()) {
        object = object->parent();
    }
    return object ? static_cast<QWidget*>(object)->window() : nullptr;
}

bool HasBeenShown(const QWidget& window) {
    return window.isVisible() || window.property(ShownMark).toBool();
}

void PassOn(QAccessibleEvent* event) {
    if (NextHandler) {
        NextHandler(event);
        return;
    }
    HandToBridge(event);
}

void PassOnUnlessNeverShown(QAccessibleEvent* event) {
    QObject* object = event->object();
    if (!object) {
        if (QAccessibleInterface* const target = event->accessibleInterface()) {
            object = target->object();
        }
    }
    if (const QWidget* const window = WindowOf(object); window && !HasBeenShown(*window)) {
        return;
    }
    PassOn(event);
}

} // namespace

// (Qt would apply a table's model change a second time on the way back; the program has no
// tables.)
void HandToBridge(QAccessibleEvent* event) {
    const TGateStandsAside aside;
    QAccessible::updateAccessibility(event);
}

void KeepNeverShownWindowsQuiet() {
    RunOnce([] { NextHandler = QAccessible::installUpdateHandler(PassOnUnlessNeverShown); });
}

void HearFromFirstShowing(QWidget& window) {
    WhenFirstShown(window, TShowStep::BecomeHeard,
                   [&window] { window.setProperty(ShownMark, true); });
}

} // namespace ui
