#pragma once

// What the program tells screen readers, through Qt's accessibility bridge (AT-SPI on Linux,
// UI Automation on Windows): nothing about a window nobody has seen yet. A window built
// hidden fills its boxes, names its controls and places their carets while it is built, and
// each of those is an event the bridge hands on to every listening screen reader, which asks
// the program about it before it reads the next key; for a window not on the screen that is
// only a queue in front of the pupil's key. From the moment a window is first shown, every
// event of it and its controls goes on as before, also after the window is hidden again.

class QAccessibleEvent;
class QWidget;

namespace ui {

// Lets no accessibility event through for an object whose window is hidden and has never been
// shown; events of objects outside any window (the application itself) always go through.
// The program installs it only through InstallScreenReaderFilters (screen_reader_filters.h),
// in front of the others.
void KeepNeverShownWindowsQuiet();

// Marks the window as shown at its first showing, whether or not a screen reader is listening
// then, so that a window shown and hidden before a reader came is heard once one does. A
// window without the mark is heard only while it is visible.
void HearFromFirstShowing(QWidget& window);

// A handler of accessibility events as Qt installs it (QAccessible::UpdateHandler).
using TUpdateHandler = void (*)(QAccessibleEvent* event);

// Gives an event that has passed a filter to the handler that was installed before it, or,
// where there was none, to Qt's platform bridge: the one way on for every filter.
void HandOn(TUpdateHandler next, QAccessibleEvent* event);

} // namespace ui
