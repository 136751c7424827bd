#pragma once

// What a window does as it is shown: on the non-spontaneous Show event, which comes after its
// native window exists and before it is mapped. One watcher per window runs the steps asked
// for in the order of TShowStep, whoever asked for them and whenever, rather than in the order
// Qt would run several event filters (the last installed first).

#include <functional>

class QWidget;

namespace ui {

enum class TShowStep {
    // At the first showing: screen readers hear the window from now on (accessibility_gate.h),
    // before any step below raises an event of it.
    BecomeHeard,
    // At every showing: what the desktop must know of the window to treat it as one of the
    // program's (windowing/window_group.h), before anything of it is seen.
    JoinProgram,
    // At the first showing: the window is placed in the work area of that moment.
    Place,
    // At the first showing: the text of the box waiting with the focus is selected, once the
    // window can be seen (a screen reader announces a selection).
    SelectWaitingText,
};

// Runs the action at every showing of the window from now on.
void WhenShown(QWidget& window, TShowStep step, std::function<void()> action);

// Runs the action at the next showing of the window only.
void WhenFirstShown(QWidget& window, TShowStep step, std::function<void()> action);

} // namespace ui
