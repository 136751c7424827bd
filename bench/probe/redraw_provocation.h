#pragma once

// Makes a window redraw the way a pupil's desktop does: the window manager minimises and
// restores it, and then another window passes over it.

#include <xcb/xcb.h>

namespace bench {

void RequestMinimise(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window);
void RequestActivation(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window);

// An unmanaged window, kept above everything, that sweeps across `window` in steps.
class TPassingWindow {
public:
    TPassingWindow(xcb_connection_t* connection, xcb_window_t root, xcb_window_t over);
    ~TPassingWindow();
    TPassingWindow(const TPassingWindow&) = delete;
    TPassingWindow& operator=(const TPassingWindow&) = delete;

    // Moves one step further; false once it has crossed the whole window.
    bool Step();

private:
    xcb_connection_t* connection_;
    xcb_window_t window_;
    int x_;
    int y_;
    int endX_;
};

} // namespace bench
