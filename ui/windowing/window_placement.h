#pragma once

// Where a window goes when the program places it. Its designed outer rectangle is kept to the
// pixel wherever it fits inside the work area (the screen less its panels) of the screen it is
// on; where it does not, it is moved by the least distance that brings it inside, and only a
// window larger than the work area is also made smaller, to the work area, so that its page
// scrolls. The rule is pure, so that it is the same on every windowing system and testable
// without one; placing a window by it asks the windowing system how large the frame and title
// bar are (windowing_system.h) and sets the client rectangle so that the outer one comes out
// as wanted.

#include <QMargins>
#include <QRect>
#include <span>
#include <vector>

class QWidget;

namespace ui {

struct TScreenArea {
    QRect geometry;
    QRect workArea;
};

struct TWindowPlacement {
    QRect outer;
    QRect client; // the outer rectangle less the frame the window manager draws
};

// The screen a window is on is the one its designed rectangle overlaps most, else the first.
TWindowPlacement PlaceWindow(const QRect& designedOuter, const QMargins& frame,
                             std::span<const TScreenArea> screens);

// The screens as the windowing system reports them, the primary one first.
std::vector<TScreenArea> ScreenAreas();

// Gives a hidden top-level window the client geometry whose outer rectangle is `outer`, or
// as near to it as fits inside the work area of its screen.
void PlaceWindowFrame(QWidget& window, const QRect& outer);

} // namespace ui
