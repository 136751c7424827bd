// The Windows side of the windowing seam. Windows draws the frames itself, so their size is
// worked out from each window's own style. The program's task-bar button is the window group's
// (window_group_windows.cpp).

#include "ui/windowing/windowing_system.h"
#include "ui/windowing/windows/program_entry_windows.h"

#include <QGuiApplication>
#include <QWidget>
#include <cmath>
#include <windows.h>

namespace ui::windowing {

namespace {

int ToLogical(LONG devicePixels, qreal ratio) {
    return static_cast<int>(std::lround(devicePixels / ratio));
}

} // namespace

// Windows has one platform, and Qt's defaults serve it.
void PrepareApplication() {}

QString NoDisplayMessage(const QString& programTitle) {
    return QStringLiteral("%1: не удалось открыть окна (cannot start the Windows desktop)")
        .arg(programTitle);
}

// Windows answers at once, from the window's style, which is final once the native window
// exists; it is made now, as on every system.
void AskFrameExtents(QWidget& window) {
    window.winId();
}

// The frame Windows gives this window's style at its screen's resolution: the window
// rectangle Windows keeps (GetWindowRect) is the client rectangle grown by exactly this.
// On Windows 10 and later part of it is the invisible resizing border around the visible
// frame; the window rectangle is still the one a program sets and reads.
QMargins FrameExtents(QWidget& window) {
    if (!NativeWindows()) {
        return {};
    }
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    RECT frame{0, 0, 0, 0};
    // The main window's menu bar is part of its client area, not a Windows menu.
    if (!AdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, GetDpiForWindow(hwnd))) {
        return {};
    }
    const qreal ratio = window.devicePixelRatioF();
    return QMargins(ToLogical(-frame.left, ratio), ToLogical(-frame.top, ratio),
                    ToLogical(frame.right, ratio), ToLogical(frame.bottom, ratio));
}

// Windows shows a window as soon as it is asked to.
void SendRequestsNow() {}

// Windows lists each family once, from one place, so there is no foundry to prefer.
int FastTypefaceFiles(const QString& family, const QString& foundry) {
    static_cast<void>(family);
    static_cast<void>(foundry);
    return 0;
}

} // namespace ui::windowing
