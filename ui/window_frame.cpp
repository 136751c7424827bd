/*
 * Places a window by its outer rectangle, asking the X11 window manager how large its frame is.
 * PlaceWindowFrame takes off the margins from WindowFrameExtents, which gets them on its first
 * call from AskWindowManager: that sends a request, then polls the window's property, blocking the
 * calling thread, until it appears or the time is up. Failure gives zero margins, so the client
 * area then fills the whole outer rectangle. The first answer, zero included, is kept for every
 * later window.
 */
#include "ui/window_frame.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <xcb/xcb.h>

namespace ui {

namespace {

using namespace std::chrono_literals;

// The window manager answers a frame-extents request within a millisecond or so.
constexpr auto FrameExtentsPatience = 200ms;

// xcb allocates replies with malloc and leaves them to the caller, so they must go back through
// free, not delete.
struct TFreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

template <typename TReply>
using TReplyPtr = std::unique_ptr<TReply, TFreeReply>;

// Null on any platform but xcb, Wayland for one, which makes AskWindowManager give up at once.
xcb_connection_t* X11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    const auto* const x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const TReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool RootSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature) {
    const xcb_atom_t supported = Atom(connection, "_NET_SUPPORTED");
    const TReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!reply || reply->format != 32) {
        return false;
    }
    const auto* const atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The value's length is in bytes and an atom takes 4, so 40 bytes are 10 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, feature) != atoms + count;
}

std::optional<QMargins> ReadFrameExtents(xcb_connection_t* connection, xcb_window_t window,
                                         xcb_atom_t extents) {
    const TReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    // Four 32-bit numbers make 16 bytes; anything else, such as a property not yet set, counts as
    // no answer so far.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    // The property runs left, right, top, bottom, while QMargins takes left, top, right, bottom:
    // 4, 5, 30, 6 becomes QMargins(4, 30, 5, 6).
    const auto* const value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]),
                    static_cast<int>(value[1]), static_cast<int>(value[3]));
}

QMargins AskWindowManager(QWidget& widget) {
    xcb_connection_t* const connection = X11Connection();
    if (!connection) {
        return {};
    }
    // winId creates the native window if there is none yet; the request must name one.
    const auto window = static_cast<xcb_window_t>(widget.winId());
    // The tree is asked for only to learn the root window, which holds the list of supported
    // features and receives the request.
    const TReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree) {
        return {};
    }
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    // Without this check, a window manager that does not know the request would cost the full
    // wait.
    if (!RootSupports(connection, tree->root, request)) {
        return {};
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
    const auto deadline = std::chrono::steady_clock::now() + FrameExtentsPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto margins = ReadFrameExtents(connection, window, extents)) {
            return *margins;
        }
        std::this_thread::sleep_for(1ms);
    }
    return {};
}

} // namespace

QMargins WindowFrameExtents(QWidget& window) {
    static std::optional<QMargins> known;
    if (!known) {
        known = AskWindowManager(window);
    }
    return *known;
}

void PlaceWindowFrame(QWidget& window, const QRect& outer) {
    window.setGeometry(outer.marginsRemoved(WindowFrameExtents(window)));
}

} // namespace ui
