/*
 * Queues selection changes of line edits while the focus sits on a widget not yet announced. The
 * filter copies such an event into Held and stops it there; other events go straight on. A focus
 * event, or failing that a zero timer, empties the queue in order of arrival.
 */
#include "ui/accessibility/focus_announcement.h"

#include "ui/accessibility/accessibility_gate.h"
#include "ui/base/run_once.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <vector>

namespace ui {

namespace {

struct THeldSelection {
    QPointer<QObject> box;
    int start;
    int end;
    int cursor;
};

QAccessible::UpdateHandler NextHandler = nullptr;
// The object of the last focus announcement handed on: the focus has moved unannounced while
// the application's focus widget is another one.
QPointer<QObject> AnnouncedFocus;
std::vector<THeldSelection> Held;

void HandOnHeld() {
    std::vector<THeldSelection> held;
    // Swapping first leaves Held empty, so a selection that arrives during the loop starts its own
    // list and timer instead of changing the one being walked.
    held.swap(Held);
    for (const THeldSelection& selection : held) {
        // The box may have been destroyed while its selection waited.
        if (!selection.box) {
            continue;
        }
        QAccessibleTextSelectionEvent event(selection.box, selection.start, selection.end);
        event.setCursorPosition(selection.cursor);
        HandOn(NextHandler, &event);
    }
}

bool FocusMovedUnannounced() {
    QWidget* const focus = QApplication::focusWidget();
    return focus && focus != AnnouncedFocus;
}

void HoldSelectionUntilFocusAnnounced(QAccessibleEvent* event) {
    if (event->type() == QAccessible::TextSelectionChanged &&
        qobject_cast<QLineEdit*>(event->object()) && FocusMovedUnannounced()) {
        const auto* const selection = static_cast<QAccessibleTextSelectionEvent*>(event);
        // Three selections held in a row share one timer; if a focus event empties Held first, the
        // timer finds nothing to do.
        if (Held.empty()) {
            QTimer::singleShot(0, qApp, HandOnHeld);
        }
        Held.push_back({event->object(), selection->selectionStart(), selection->selectionEnd(),
                        selection->cursorPosition()});
        return;
    }
    HandOn(NextHandler, event);
    if (event->type() == QAccessible::Focus) {
        AnnouncedFocus = event->object();
        HandOnHeld();
    }
}

} // namespace

void AnnounceFocusBeforeSelection() {
    RunOnce(
        [] { NextHandler = QAccessible::installUpdateHandler(HoldSelectionUntilFocusAnnounced); });
}

} // namespace ui
