#include "app/x11_window_properties.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>
#include <xcb/xcb.h>

namespace app {

namespace {

struct TFreeDeleter {
    void operator()(void* reply) const { std::free(reply); }
};

template <typename T>
using TXcbReply = std::unique_ptr<T, TFreeDeleter>;

// Under the offscreen platform the X11 interface exists but has no connection.
xcb_connection_t* X11Connection() {
    const auto* const x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
    const TXcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<xcb_atom_t> ReadAtomList(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t property) {
    constexpr uint32_t MaxAtoms = 64;
    const TXcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, MaxAtoms),
        nullptr));
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* const atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const auto count =
        static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / sizeof(xcb_atom_t);
    return {atoms, atoms + count};
}

} // namespace

void KeepOutOfTaskbarAndPager(QWidget& window) {
    xcb_connection_t* const connection = X11Connection();
    if (!connection) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t stateAtom = InternAtom(connection, "_NET_WM_STATE");
    std::vector<xcb_atom_t> states = ReadAtomList(connection, id, stateAtom);
    for (const std::string_view name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t atom = InternAtom(connection, name);
        if (std::find(states.begin(), states.end(), atom) == states.end()) {
            states.push_back(atom);
        }
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, stateAtom, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}

void SetWindowClass(QWidget& window, const QString& instanceAndClass) {
    xcb_connection_t* const connection = X11Connection();
    if (!connection) {
        return;
    }
    const QByteArray name = instanceAndClass.toLocal8Bit();
    const QByteArray value = name + '\0' + name + '\0';
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, static_cast<uint32_t>(value.size()), value.constData());
    xcb_flush(connection);
}

void SendRequestsNow() {
    if (xcb_connection_t* const connection = X11Connection()) {
        xcb_flush(connection);
    }
}

} // namespace app
