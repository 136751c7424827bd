#pragma once

// What the program tells screen readers, through Qt's accessibility bridge (AT-SPI on Linux,
// UI Automation on Windows): nothing about a window nobody has seen yet. A window built
// hidden fills its boxes, names its controls and places their carets while it is built, and
// each of those is an event the bridge hands on to every listening screen reader, which asks
// the program about it before it reads the next key; for a window not on the screen that is
// only a queue in front of the pupil's key. From the moment a window is first shown, every
// event of it and its controls goes on as before, also after the window is hidden again.

namespace ui {

// Lets no accessibility event through for an object whose window has never been shown.
// Called once, after the application object exists; events of objects outside any window
// (the application itself) always go through.
void KeepNeverShownWindowsQuiet();

} // namespace ui
