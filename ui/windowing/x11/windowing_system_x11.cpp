// The X11 side of the windowing seam: how the program starts on an X display and hands its
// requests to the server. Frames are frame_extents_x11.cpp's, the task-bar hints the window
// group's (window_group_x11.cpp); typefaces are fontconfig's
// (fontconfig/typefaces_fontconfig.cpp), as under Wayland.

#include "ui/windowing/windowing_system.h"
#include "ui/windowing/x11/connection_x11.h"
#include "ui/windowing/x11/platform_choice_x11.h"

#include <filesystem>
#include <system_error>

namespace ui::windowing {

namespace {

// Without a session bus, libdbus would start one through the X server (dbus-launch
// --autolaunch, where dbus-x11 is installed), and that daemon would outlive the program. A
// desktop session always has its bus, named in DBUS_SESSION_BUS_ADDRESS or at the user's
// $XDG_RUNTIME_DIR/bus, which libdbus finds by itself; where there is neither, the program
// goes without, as it does without a screen reader. libdbus knows no "disabled:" transport,
// so such an address connects to nothing and starts nothing.
void NeverStartASessionBus() {
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        return;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    std::error_code ignored;
    if (!runtime.isEmpty() &&
        std::filesystem::is_socket(std::filesystem::path(runtime.toStdString()) / "bus", ignored)) {
        return;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// Under GNOME, Qt loads its GTK platform theme where it is installed (Debian installs it with
// Qt), and the theme starts GTK for the desktop's colours and fonts. GTK would bring its own
// accessibility bridge along: a second application for this process on the accessibility
// bus, empty, as the program has no GTK widgets, and listed before Qt's, so that a screen
// reader looking for the program by its process could find nothing in it. Where no
// accessibility bus runs, that bridge would have the session bus start one, which outlives
// the program. Only the value 1 keeps it out; Qt's own bridge, which the program is read
// through, ignores it.
void KeepGtkAccessibilityBridgeOut() {
    qputenv("NO_AT_BRIDGE", "1");
}

} // namespace

void PrepareApplication() {
    // Under a Wayland session with an X server, XWayland (platform_choice_x11.h). Qt tries the
    // platforms in turn, so no connection is made here to find out.
    if (const auto platforms = PlatformToAskFor(CurrentDesktopSession())) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*platforms));
    }
    NeverStartASessionBus();
    KeepGtkAccessibilityBridgeOut();
    // Frames go to the X server through its socket rather than shared memory: a shared-memory
    // frame costs a completion event, which wakes the program twice more for every tick and
    // caret blink while it should be idle. The frames of this program are small.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
}

QString NoDisplayMessage(const QString& programTitle) {
    const QString displayName = qEnvironmentVariable("DISPLAY");
    if (displayName.isEmpty()) {
        return QStringLiteral("%1: не удалось открыть дисплей: DISPLAY не задан "
                              "(cannot open display: DISPLAY is not set)")
            .arg(programTitle);
    }
    return QStringLiteral("%1: не удалось открыть дисплей \"%2\" (cannot open display \"%2\")")
        .arg(programTitle, displayName);
}

void SendRequestsNow() {
    if (xcb_connection_t* const connection = X11Connection()) {
        xcb_flush(connection);
    }
}

} // namespace ui::windowing
