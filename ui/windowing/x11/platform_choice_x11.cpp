#include "ui/windowing/x11/platform_choice_x11.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace ui::windowing {

namespace {

// Qt tells a Wayland session the way it decides its own order.
bool IsWaylandSession(const TDesktopSession& session) {
    return session.hasWaylandDisplay || session.sessionType == "wayland";
}

// Qt reads -platform and --platform, each followed by the platform's name.
bool NamesPlatform(const std::vector<std::string>& arguments) {
    const auto option = std::find_if(arguments.begin(), arguments.end(), [](const auto& a) {
        return a == "-platform" || a == "--platform";
    });
    return option != arguments.end() && std::next(option) != arguments.end();
}

std::string Environment(const char* name) {
    const char* const value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::optional<std::string> PlatformToAskFor(const TDesktopSession& session) {
    // Qt treats an empty QT_QPA_PLATFORM as unset.
    if (!session.chosenPlatform.empty() || NamesPlatform(session.qtArguments)) {
        return std::nullopt;
    }
    if (!IsWaylandSession(session) || session.display.empty()) {
        return std::nullopt;
    }
    return "xcb;wayland";
}

TDesktopSession CurrentDesktopSession(int qtArgc, char* const* qtArgv) {
    TDesktopSession session;
    session.sessionType = Environment("XDG_SESSION_TYPE");
    session.hasWaylandDisplay = std::getenv("WAYLAND_DISPLAY") != nullptr;
    session.display = Environment("DISPLAY");
    session.chosenPlatform = Environment("QT_QPA_PLATFORM");
    for (int i = 1; i < qtArgc && qtArgv[i] != nullptr; ++i) {
        session.qtArguments.emplace_back(qtArgv[i]);
    }
    return session;
}

} // namespace ui::windowing
