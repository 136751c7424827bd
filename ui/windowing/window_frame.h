#pragma once

// Placing a top-level window by its outer rectangle, frame and title bar included: the
// window system tells how large the frame is (windowing_system.h), and the client rectangle
// is set so that the outer one comes out as wanted.

#include <QMargins>
#include <QRect>

class QWidget;

namespace ui {

// Starts finding out the frame's size, creating the native window of `window`, so that the
// answer is there by the time a window is placed; once per process, whoever asks first.
void AskFrameExtents(QWidget& window);

// The frame extents of a normal decorated window; zero where the window system cannot tell
// (no window manager to ask, or it does not answer).
QMargins WindowFrameExtents(QWidget& window);

// Gives a hidden top-level window the client geometry whose outer rectangle is `outer`, or
// as near to it as fits inside the work area of its screen (ui/window_placement.h).
void PlaceWindowFrame(QWidget& window, const QRect& outer);

} // namespace ui
