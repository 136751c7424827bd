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
// shown. Called once, after the application object exists; events of objects outside any
// window (the application itself) always go through.
void KeepNeverShownWindowsQuiet();

// Marks the window as shown at its first showing, whether or not a screen reader is listening
// then, so that a window shown and hidden before a reader came is heard once one does. A
// window without the mark is heard only while it is visible.
void HearFromFirstShowing(QWidget& window);

// Gives an event that has passed the gate to Qt's platform bridge: for a handler behind the
// gate that has no handler after it, so that there is one way back to the bridge.
void HandToBridge(QAccessibleEvent* event);

} // namespace ui
