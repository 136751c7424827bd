#pragma once

// What Qt does not manage for us on X11. Every function does nothing on other platforms
// (offscreen included); those that take a window expect its native window to exist: call
// them while the window is hidden, right before it is mapped.

#include <QString>
#include <QWidget>

namespace app {

// Keeps the window out of the task bar and the pager. The window manager drops this state
// whenever the window is withdrawn, so it has to be set again before every show.
void KeepOutOfTaskbarAndPager(QWidget& window);

// WM_CLASS, which desktops use to group windows into one application entry.
void SetWindowClass(QWidget& window, const QString& instanceAndClass);

// Hands the X server the requests made so far (Qt sends them when its loop next waits), so
// that the server and the window manager map a window while the program goes on working.
void SendRequestsNow();

} // namespace app
