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

// The handler that was there before the gate: it gets what the gate lets through.
QAccessible::UpdateHandler NextHandler = nullptr;

// Qt hands an event to its platform bridge itself only while no handler is installed; the
// bridge has no public entry of its own (only Qt's private platform headers reach it), so the
// handlers stand aside for the one event handed back. The guard puts back what was installed
// however the hand-back ends. The program installs its handlers once, at start-up
// (InstallScreenReaderFilters), never while an event is handled. What the bridge raises while
// it handles the event is of the same, shown, window and would pass the gate anyway.
class TGateStandsAside {
public:
    TGateStandsAside() : installed_(QAccessible::installUpdateHandler(nullptr)) {}
    ~TGateStandsAside() { QAccessible::installUpdateHandler(installed_); }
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
    HandOn(NextHandler, event);
}

} // namespace

// (Qt would apply a table's model change a second time on the way back to its bridge; the
// program has no tables.)
void HandOn(TUpdateHandler next, QAccessibleEvent* event) {
    if (next) {
        next(event);
        return;
    }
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
