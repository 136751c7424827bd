#pragma once

// What differs between the windowing systems the program runs on. There is one
// implementation per system beside this header (windowing_system_x11.cpp,
// windowing_system_windows.cpp), and the build compiles the one for its target; everything
// else in the program asks here and never looks at the platform itself.
//
// Functions that take a window expect its native window to exist (winId() has been called)
// and do nothing where the platform in use has nothing to do (Qt's offscreen platform, a
// Wayland session).

#include <QMargins>
#include <QString>

class QWidget;

namespace ui::windowing {

// Settings of Qt's platform layer that must be made before the application object exists.
void PrepareApplication();

// The one line printed when the program cannot reach its display, without a newline.
QString NoDisplayMessage(const QString& programTitle);

// Starts finding out how large a normal window's frame and title bar are, so that the
// answer is there when a window is placed; once per process, whoever asks first.
void AskFrameExtents(QWidget& window);

// The frame and title bar around this window's client area, in the window's own pixels;
// zero where the platform cannot tell.
QMargins FrameExtents(QWidget& window);

// What a window is to the desktop: the main window stands for the program in the task bar
// and the window switcher, under the program's title; a page never appears there.
enum class TWindowRole { MainWindow, Page };

// Makes the window one of the program's on the desktop: grouped with the others under the
// program's title, and shown in the task bar and the window switcher as its role says, while
// it still stacks freely with the program's other windows. Called right before every show.
void JoinProgram(QWidget& window, TWindowRole role, const QString& programTitle);

// Shows the main window as the program starts: minimised instead, together with the whole
// program, where the desktop started the program that way (a shortcut set to run minimised).
void ShowMainWindowAtStart(QWidget& mainWindow, const QString& programTitle);

// How an open page goes away when the main window is minimised, and comes back with it.
void MinimiseWithMainWindow(QWidget& page);
void RestoreWithMainWindow(QWidget& page);

// Hands the window system the requests made so far, so that it maps a window while the
// program goes on working, rather than when the event loop next waits.
void SendRequestsNow();

// Of the font files installed for a family by one foundry (any foundry when foundry is
// empty), how many open fast; among several foundries of a family the highest is taken.
int FastTypefaceFiles(const QString& family, const QString& foundry);

} // namespace ui::windowing
