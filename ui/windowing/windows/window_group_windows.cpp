// The window group on Windows: the program's one task-bar button is its entry
// (program_entry_windows.h), which owns every window of the program and hides and shows them
// with itself, so minimising the program is minimising the entry.

#include "ui/base/when_shown.h"
#include "ui/windowing/window_group.h"
#include "ui/windowing/windows/program_entry_windows.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindowStateChangeEvent>
#include <windows.h>

namespace ui::windowing {

namespace {

// What the program that started this one asked for its first window (a shortcut's "Run:
// Minimised"); Windows would apply it to whichever window the program shows first.
bool StartupAsksForMinimised() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW)) {
        return false;
    }
    switch (startup.wShowWindow) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        return true;
    default:
        return false;
    }
}

class TWindowGroupWindows final : public QObject, public TWindowGroup {
public:
    // Before every show the main window is owned and stood for by the entry, and a page owned.
    TWindowGroupWindows(QWidget& mainWindow, const QString& programTitle)
        : mainWindow_(mainWindow), programTitle_(programTitle) {
        WhenShown(mainWindow, TShowStep::JoinProgram, [&mainWindow, programTitle] {
            if (NativeWindows()) {
                TProgramEntry::Instance().StandFor(mainWindow, programTitle);
            }
        });
        mainWindow.installEventFilter(this);
    }

    void AddPage(QWidget& page) override {
        WhenShown(page, TShowStep::JoinProgram, [&page] {
            if (NativeWindows()) {
                TProgramEntry::Instance().Own(page);
            }
        });
    }

    void ShowMainWindowAtStart() override {
        if (NativeWindows() && StartupAsksForMinimised()) {
            TProgramEntry::Instance().StartMinimised(mainWindow_, programTitle_);
        } else {
            mainWindow_.show();
        }
    }

protected:
    // The minimise box reaches the entry as the system command; the main window minimised by
    // any other route is taken back and the program minimised instead, as a minimised owned
    // window would lie as a small bar on the desktop.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &mainWindow_ && event->type() == QEvent::WindowStateChange &&
            NativeWindows() && (mainWindow_.windowState() & Qt::WindowMinimized)) {
            mainWindow_.setWindowState(mainWindow_.windowState() & ~Qt::WindowMinimized);
            TProgramEntry::Instance().Minimise();
        }
        return false;
    }

private:
    QWidget& mainWindow_;
    const QString programTitle_;
};

} // namespace

std::unique_ptr<TWindowGroup> MakeWindowGroup(QWidget& mainWindow, const QString& programTitle) {
    return std::make_unique<TWindowGroupWindows>(mainWindow, programTitle);
}

} // namespace ui::windowing
