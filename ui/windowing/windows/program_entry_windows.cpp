#include "ui/windowing/windows/program_entry_windows.h"

#include "ui/base/run_once.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <memory>
#include <utility>
#include <windows.h>

namespace ui::windowing {

namespace {

HWND Handle(const QWindow& window) {
    return reinterpret_cast<HWND>(window.winId());
}

HWND Handle(const QWidget& window) {
    return reinterpret_cast<HWND>(window.internalWinId());
}

bool IsMinimised(const QWindow& window) {
    return window.windowStates() & Qt::WindowMinimized;
}

} // namespace

bool NativeWindows() {
    return qGuiApp && QGuiApplication::platformName() == QLatin1String("windows");
}

TProgramEntry& TProgramEntry::Instance() {
    static std::unique_ptr<TProgramEntry> entry;
    RunOnce([] {
        entry = std::make_unique<TProgramEntry>();
        qAddPostRoutine([] { entry.reset(); });
    });
    return *entry;
}

TProgramEntry::TProgramEntry() {
    // Its system menu is the task-bar button's: minimise, restore and close.
    entry_.setFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                    Qt::WindowCloseButtonHint);
    // Shown without taking the activation from the window the pupil is about to work in.
    entry_.setProperty("_q_showWithoutActivating", true);
    entry_.create();
    // A pop-up window keeps the size it is given, even none at all, where an overlapped one
    // would be held to the smallest size a user could drag it to.
    const HWND handle = Handle(entry_);
    SetWindowLongPtrW(handle, GWL_STYLE,
                      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS);
    // In the middle of the primary screen, where the main window is, so that a task bar on
    // each screen shows the button on that one.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    SetWindowPos(handle, nullptr, (monitor.rcMonitor.left + monitor.rcMonitor.right) / 2,
                 (monitor.rcMonitor.top + monitor.rcMonitor.bottom) / 2, 0, 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);

    connect(&entry_, &QWindow::windowStateChanged, this, &TProgramEntry::StateChanged);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &TProgramEntry::FocusMoved);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TProgramEntry::~TProgramEntry() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

void TProgramEntry::Own(QWidget& window) {
    window.winId();
    QWindow* const handle = window.windowHandle();
    // Qt hands the owner to Windows when it shows the window, right after this.
    if (handle && handle->transientParent() != &entry_) {
        handle->setTransientParent(&entry_);
    }
}

void TProgramEntry::StandFor(QWidget& mainWindow, const QString& programTitle) {
    Own(mainWindow);
    mainWindow_ = &mainWindow;
    if (entry_.title() != programTitle) {
        entry_.setTitle(programTitle);
    }
    if (entry_.icon().isNull()) {
        entry_.setIcon(QGuiApplication::windowIcon());
    }
    if (!entry_.isVisible()) {
        entry_.show();
    }
}

void TProgramEntry::StartMinimised(QWidget& mainWindow, const QString& programTitle) {
    programMinimised_ = true;
    hiddenBottomToTop_ = {&mainWindow};
    // Shown minimised at once, so that it is never seen in between; Qt would show a window
    // that is not to take the activation as a normal one, and a minimised one takes none.
    entry_.setProperty("_q_showWithoutActivating", false);
    entry_.showMinimized();
    StandFor(mainWindow, programTitle);
}

void TProgramEntry::Minimise() {
    entry_.showMinimized();
}

bool TProgramEntry::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) {
    static_cast<void>(eventType);
    const auto& msg = *static_cast<const MSG*>(message);
    const HWND entry = Handle(entry_);
    if (msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_MINIMIZE && mainWindow_ &&
        msg.hwnd == Handle(*mainWindow_)) {
        // Minimised on its own, the main window would lie as a small bar on the desktop, as
        // an owned window has no button to go to.
        Minimise();
        *result = 0;
        return true;
    }
    if (msg.message == WM_SHOWWINDOW &&
        (msg.lParam == SW_PARENTCLOSING || msg.lParam == SW_PARENTOPENING) &&
        GetWindow(msg.hwnd, GW_OWNER) == entry) {
        // The entry hides and shows the program's windows itself: Windows would also hide a
        // page the pupil minimised alone, and bring it back restored.
        *result = 0;
        return true;
    }
    if (msg.message == WM_WINDOWPOSCHANGING && msg.hwnd == entry) {
        // Nothing of the entry is ever seen, whatever would make it grow: Windows applies a
        // shortcut's "Run: Maximised" to the first window a program shows, which is this one.
        auto* const position = reinterpret_cast<WINDOWPOS*>(msg.lParam);
        position->cx = 0;
        position->cy = 0;
        return false;
    }
    if (msg.message == WM_CLOSE && msg.hwnd == entry) {
        if (mainWindow_) {
            QMetaObject::invokeMethod(mainWindow_, &QWidget::close, Qt::QueuedConnection);
        }
        *result = 0;
        return true;
    }
    return false;
}

void TProgramEntry::StateChanged(Qt::WindowState state) {
    const bool minimised = state & Qt::WindowMinimized;
    if (minimised == programMinimised_) {
        return;
    }
    programMinimised_ = minimised;
    if (minimised) {
        HideProgramWindows();
    } else {
        ShowProgramWindows();
    }
}

void TProgramEntry::FocusMoved(QWindow* window) {
    if (window != &entry_ || IsMinimised(entry_)) {
        return;
    }
    // Windows keeps, for an owner, which of the windows it owns was active last.
    const HWND last = GetLastActivePopup(Handle(entry_));
    QWidget* target = IsWindowVisible(last) && !IsIconic(last)
                          ? QWidget::find(reinterpret_cast<WId>(last))
                          : nullptr;
    if (!target) {
        target = mainWindow_;
    }
    if (target && target->isVisible()) {
        target->activateWindow();
    }
}

void TProgramEntry::HideProgramWindows() {
    const HWND entry = Handle(entry_);
    hiddenBottomToTop_.clear();
    // Windows lists the top-level windows from the top of the stack down.
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        if (GetWindow(window, GW_OWNER) == entry && IsWindowVisible(window) && !IsIconic(window)) {
            if (QWidget* const widget = QWidget::find(reinterpret_cast<WId>(window))) {
                hiddenBottomToTop_.insert(hiddenBottomToTop_.begin(), widget);
            }
        }
    }
    for (const QPointer<QWidget>& widget : hiddenBottomToTop_) {
        widget->hide();
    }
}

void TProgramEntry::ShowProgramWindows() {
    const std::vector<QPointer<QWidget>> windows = std::exchange(hiddenBottomToTop_, {});
    for (const QPointer<QWidget>& widget : windows) {
        if (widget) {
            widget->show();
        }
    }
    if (mainWindow_ && mainWindow_->isVisible()) {
        mainWindow_->raise();
        mainWindow_->activateWindow();
    }
}

} // namespace ui::windowing
