#include "ui/windowing/x11/platform_choice_x11.h"

#include <cstdlib>

namespace ui::windowing {

namespace {

// Qt tells a Wayland session the way it decides its own order.
bool IsWaylandSession(const TDesktopSession& session) {
    return session.hasWaylandDisplay || session.sessionType == "wayland";
}

std::string Environment(const char* name) {
    const char* const value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::optional<std::string> PlatformToAskFor(const TDesktopSession& session) {
    // Qt treats an empty QT_QPA_PLATFORM as unset.
    if (!session.chosenPlatform.empty()) {
        return std::nullopt;
    }
    if (!IsWaylandSession(session) || session.display.empty()) {
        return std::nullopt;
    }
    return "xcb;wayland";
}

TDesktopSession CurrentDesktopSession() {
    TDesktopSession session;
    session.sessionType = Environment("XDG_SESSION_TYPE");
    session.hasWaylandDisplay = std::getenv("WAYLAND_DISPLAY") != nullptr;
    session.display = Environment("DISPLAY");
    session.chosenPlatform = Environment("QT_QPA_PLATFORM");
    return session;
}

} // namespace ui::windowing
