#pragma once

// The program's one button in the Windows task bar and its one entry in Alt+Tab. Windows
// takes a button's text from its window's title, and the main window's title is its page's
// own, so the entry is a window of its own: titled with the program's title, shown, and of no
// size, so nothing of it is ever seen. Every page window, the main window included, is owned
// by it, and Windows gives owned windows no button of their own; being owned by the same
// window, they stack freely among themselves.
//
// Minimising the program (the main window's minimise box, or the button) minimises the entry
// and hides the program's open windows; restoring the entry shows those again, with the main
// window in front and active. A page minimised alone stays so. Activating the entry (the
// button, Alt+Tab) activates the program's window that was active last. Closing the entry
// (the button's close command) closes the main window, which ends the program.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace ui::windowing {

// Whether the program's windows are Windows windows; under Qt's offscreen platform (the tests)
// there is no Windows window behind a QWindow, and no entry.
bool NativeWindows();

class TProgramEntry : public QObject, public QAbstractNativeEventFilter {
public:
    // The one entry, made at first use and destroyed with the application object, after every
    // page window.
    static TProgramEntry& Instance();

    TProgramEntry();
    ~TProgramEntry() override;
    TProgramEntry(const TProgramEntry&) = delete;
    TProgramEntry& operator=(const TProgramEntry&) = delete;

    // Before every show of one of the program's windows: a page is owned, the main window is
    // owned and stood for.
    void Own(QWidget& window);
    void StandFor(QWidget& mainWindow, const QString& programTitle);
    // The program comes up minimised: the main window is first shown when it is restored.
    void StartMinimised(QWidget& mainWindow, const QString& programTitle);
    // Minimises the program, as the button's minimise command does.
    void Minimise();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void StateChanged(Qt::WindowState state);
    void FocusMoved(QWindow* window);
    void HideProgramWindows();
    void ShowProgramWindows();

    QWindow entry_;
    QPointer<QWidget> mainWindow_;
    bool programMinimised_ = false;
    std::vector<QPointer<QWidget>> hiddenBottomToTop_;
};

} // namespace ui::windowing
