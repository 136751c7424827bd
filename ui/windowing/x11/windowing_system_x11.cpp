// The X11 side of the windowing seam: frames drawn by the window manager and asked for
// through _NET_FRAME_EXTENTS; the task-bar hints are the window group's
// (window_group_x11.cpp).
// Typefaces are fontconfig's (fontconfig/typefaces_fontconfig.cpp), as under Wayland.

#include "ui/windowing/windowing_system.h"
#include "ui/windowing/x11/connection_x11.h"
#include "ui/windowing/x11/platform_choice_x11.h"

#include <QWidget>
#include <algorithm>
#include <chrono>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace ui::windowing {

namespace {

using namespace std::chrono_literals;

// The window manager answers a frame-extents request within a millisecond or so.
constexpr auto FrameExtentsPatience = 200ms;
constexpr auto AnswerPollInterval = 200us;

bool RootSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature) {
    const std::vector<xcb_atom_t> supported =
        ReadAtomList(connection, root, InternAtom(connection, "_NET_SUPPORTED"), 4096);
    return std::find(supported.begin(), supported.end(), feature) != supported.end();
}

std::optional<QMargins> ReadFrameExtents(xcb_connection_t* connection, xcb_window_t window,
                                         xcb_atom_t extents) {
    const TXcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    const auto* const value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]),
                    static_cast<int>(value[1]), static_cast<int>(value[3]));
}

// A frame-extents request sent and not yet answered.
struct TQuestion {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_atom_t extents = XCB_ATOM_NONE;
};

std::optional<TQuestion> SendQuestion(QWidget& widget) {
    xcb_connection_t* const connection = X11Connection();
    if (!connection) {
        return std::nullopt;
    }
    const auto window = static_cast<xcb_window_t>(widget.winId());
    const TXcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree) {
        return std::nullopt;
    }
    const xcb_atom_t request = InternAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = InternAtom(connection, "_NET_FRAME_EXTENTS");
    if (!RootSupports(connection, tree->root, request)) {
        return std::nullopt;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, 0, tree->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    return TQuestion{connection, window, extents};
}

QMargins AwaitAnswer(const TQuestion& question) {
    const auto deadline = std::chrono::steady_clock::now() + FrameExtentsPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto margins =
                ReadFrameExtents(question.connection, question.window, question.extents)) {
            return *margins;
        }
        std::this_thread::sleep_for(AnswerPollInterval);
    }
    return {};
}

// One normal window's extents serve all: the window manager frames every page alike.
struct TFrameExtents {
    bool asked = false;
    std::optional<TQuestion> pending;
    std::optional<QMargins> known;
};

TFrameExtents& KnownFrameExtents() {
    static TFrameExtents extents;
    return extents;
}

} // namespace

void PrepareApplication(int qtArgc, char* const* qtArgv) {
    // Under a Wayland session with an X server, XWayland (platform_choice_x11.h). Qt tries the
    // platforms in turn, so no connection is made here to find out.
    if (const auto platforms = PlatformToAskFor(CurrentDesktopSession(qtArgc, qtArgv))) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*platforms));
    }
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

void AskFrameExtents(QWidget& window) {
    TFrameExtents& extents = KnownFrameExtents();
    if (extents.asked) {
        return;
    }
    extents.asked = true;
    extents.pending = SendQuestion(window);
}

QMargins FrameExtents(QWidget& window) {
    AskFrameExtents(window);
    TFrameExtents& extents = KnownFrameExtents();
    if (!extents.known) {
        extents.known = extents.pending ? AwaitAnswer(*extents.pending) : QMargins{};
        extents.pending.reset();
    }
    return *extents.known;
}

void SendRequestsNow() {
    if (xcb_connection_t* const connection = X11Connection()) {
        xcb_flush(connection);
    }
}

} // namespace ui::windowing
