/*
 * Works on the X connection Qt already holds: one function finds it, the others send a request on
 * it, block until the reply arrives and turn a failure into an empty value.
 */
#include "ui/windowing/x11/connection_x11.h"

#include <QGuiApplication>

namespace ui::windowing {

xcb_connection_t* X11Connection() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    const auto* const x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
    // The 0 has the server create a name it does not know yet, so no atom means the request
    // failed.
    const TXcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<xcb_atom_t> ReadAtomList(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t property, std::uint32_t maxAtoms) {
    const TXcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, maxAtoms),
        nullptr));
    // An unset property still gets a reply, with format 0.
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* const atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes, so 12 give three atoms.
    const auto count =
        static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / sizeof(xcb_atom_t);
    return {atoms, atoms + count};
}

} // namespace ui::windowing
