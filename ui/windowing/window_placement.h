#pragma once

// Where a window goes when the program places it. Its designed outer rectangle is kept to the
// pixel wherever it fits inside the work area (the screen less its panels) of the screen it is
// on; where it does not, it is moved by the least distance that brings it inside, and only a
// window larger than the work area is also made smaller, to the work area, so that its page
// scrolls. Pure, so that it is the same on every windowing system and testable without one.

#include <QMargins>
#include <QRect>
#include <span>
#include <vector>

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

} // namespace ui
