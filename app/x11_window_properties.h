#pragma once

// Window properties that Qt does not manage for us on X11. Every function does nothing on
// other platforms (offscreen included), and expects the window's native window to exist:
// call them while the window is hidden, right before it is mapped.

#include <QString>
#include <QWidget>

namespace app {

// Keeps the window out of the task bar and the pager. The window manager drops this state
// whenever the window is withdrawn, so it has to be set again before every show.
void KeepOutOfTaskbarAndPager(QWidget& window);

// WM_CLASS, which desktops use to group windows into one application entry.
void SetWindowClass(QWidget& window, const QString& instanceAndClass);

} // namespace app
