#pragma once

// Which of Qt's platforms the program asks for on a Linux desktop. Under a Wayland session
// that also offers an X server (GNOME and Plasma start Xwayland on demand and set DISPLAY for
// it), the program runs through XWayland: there its windows keep their designed places and
// the program keeps one task-bar and switcher entry, which a Wayland client cannot ask for.
// Qt's own order would be Wayland first. A platform the user chose in the environment is
// always kept (the program hands Qt no command-line options, so -platform never reaches
// it), and without an X server the program runs on Wayland.

#include <optional>
#include <string>

namespace ui::windowing {

// What the choice looks at, read from the environment.
struct TDesktopSession {
    std::string sessionType;        // XDG_SESSION_TYPE
    bool hasWaylandDisplay = false; // WAYLAND_DISPLAY is set
    std::string display;            // DISPLAY
    std::string chosenPlatform;     // QT_QPA_PLATFORM
};

// The platforms to ask Qt for, in the order Qt tries them, or nothing to leave Qt's own
// choice. X11 comes first and Wayland second, so that a DISPLAY whose server cannot be
// reached still leaves the program running on Wayland.
std::optional<std::string> PlatformToAskFor(const TDesktopSession& session);

// The session as this process sees it.
TDesktopSession CurrentDesktopSession();

} // namespace ui::windowing
