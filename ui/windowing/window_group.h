#pragma once

// The program's windows as one program on the desktop: the main window stands for the program
// in the task bar and the window switcher, under the program's title, and the pages never
// appear there. Minimising the main window minimises the whole program: the open pages go with
// it, and restoring it brings back exactly those pages, in their stacking order, with the main
// window in front and active. A page the pupil minimised alone is left alone.
//
// One implementation per windowing system (x11/window_group_x11.cpp,
// windows/window_group_windows.cpp); the application asks for the group once and hands it
// every window it builds.

#include <QString>
#include <memory>

class QWidget;

namespace ui::windowing {

class TWindowGroup {
public:
    virtual ~TWindowGroup() = default;

    // Takes a page into the program, before it is first shown.
    virtual void AddPage(QWidget& page) = 0;

    // Shows the main window as the program starts: minimised instead, together with the whole
    // program, where the desktop started the program that way (a shortcut set to run
    // minimised).
    virtual void ShowMainWindowAtStart() = 0;
};

// The program's group, led by its main window; the main window and every page added to the
// group must outlive it.
std::unique_ptr<TWindowGroup> MakeWindowGroup(QWidget& mainWindow, const QString& programTitle);

} // namespace ui::windowing
