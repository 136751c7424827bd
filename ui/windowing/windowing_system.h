#pragma once

// What differs between the windowing systems the program runs on, with the window group
// (window_group.h). There is one implementation per system in a folder of its own beside this
// header (x11/, windows/; where typefaces come from on X11 and Wayland, fontconfig/), and the
// build compiles the folders of its target; everything else in the program asks here and
// never looks at the platform itself.
//
// Functions that take a window make its native window themselves where they need one
// (winId()), and do nothing where the platform in use has nothing to do (Qt's offscreen
// platform, a Wayland session).

#include <QMargins>
#include <QString>

class QWidget;

namespace ui::windowing {

// Settings of Qt's platform layer that must be made before the application object exists,
// among them which platform to ask for. They are made in the environment, so this comes
// before the program starts any thread.
void PrepareApplication();

// The one line printed when the program cannot reach its display, without a newline.
QString NoDisplayMessage(const QString& programTitle);

// Starts finding out how large a normal window's frame and title bar are, so that the
// answer is there when a window is placed; once per process, whoever asks first.
void AskFrameExtents(QWidget& window);

// The frame and title bar around this window's client area, in the window's own pixels;
// zero where the platform cannot tell.
QMargins FrameExtents(QWidget& window);

// Hands the window system the requests made so far, so that it maps a window while the
// program goes on working, rather than when the event loop next waits.
void SendRequestsNow();

// Of the font files installed for a family by one foundry (any foundry when foundry is
// empty), how many open fast (OpenType or TrueType, not Type 1); 0 where the system lists no
// foundries to choose between.
int FastTypefaceFiles(const QString& family, const QString& foundry);

} // namespace ui::windowing
