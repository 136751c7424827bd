#pragma once

// Presses keys the way a pupil does, through the X server's XTest extension: the key goes to
// whichever window has the keyboard focus, with the modifiers held down for real.

#include <cstdint>
#include <xcb/xcb.h>

namespace bench {

// False when the server lacks XTest or has no key for the digit.
bool PressAltDigit(xcb_connection_t* connection, char digit);

// The window that has the keyboard focus now.
xcb_window_t FocusedWindow(xcb_connection_t* connection);

} // namespace bench
