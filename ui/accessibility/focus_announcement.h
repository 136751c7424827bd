#pragma once

// What a screen reader hears first when the focus moves into an edit box: the box. A box that
// loses the focus drops its selection, and a box that gains it from the keyboard selects its
// text, both before Qt announces the focus change; a screen reader works through the two
// selection changes first ("Text unselected", "2 selected"), about 30 ms each with Orca, and
// only then names the box the pupil has moved to. So a selection change made while the focus
// has moved but not been announced yet is held back and handed on right after the focus
// announcement (or, should none come, on the next turn of the event loop). Nothing is left out
// and nothing on the screen changes: only the order in which the screen reader is told.

namespace ui {

// The program installs it only through InstallScreenReaderFilters (screen_reader_filters.h),
// behind the gate.
void AnnounceFocusBeforeSelection();

} // namespace ui
