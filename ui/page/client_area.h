#pragma once

// The frame of a page window's contents: an optional menu bar at the top and below it the
// client area, where every control's coordinates are measured. The client area scrolls when
// the window is made smaller than its contents and otherwise fills the window; its controls
// keep their places whatever the window's size.

class QMenuBar;
class QWidget;
class QSize;

namespace ui {

struct TClientArea {
    QMenuBar* menuBar; // nullptr unless asked for
    QWidget* area;
};

// Both belong to the window.
TClientArea BuildClientArea(QWidget& window, bool withMenuBar);

// From this size on down, the client area scrolls.
void SetContentsSize(QWidget& clientArea, const QSize& contents);

} // namespace ui
