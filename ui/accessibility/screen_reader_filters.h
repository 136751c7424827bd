#pragma once

// The program's filters of what screen readers are told, in their one order: Qt hands each
// event to the gate (accessibility_gate.h), which keeps quiet the windows nobody has seen yet;
// what passes goes to the focus announcement (focus_announcement.h), which tells the focus
// before the selections its move changed; and from there to whatever handler was installed
// before them, or to Qt's platform bridge. So the filling of a hidden page's boxes is never
// held back to be told later. Picture boxes are heard as pictures (picture_accessible.h).

namespace ui {

// Installs the accessible factory for picture boxes and both filters, once, after the
// application object exists and before any window is shown.
void InstallScreenReaderFilters();

} // namespace ui
