#pragma once

// The program's own requests to the X server, beside Qt's, on Qt's connection. Off X11
// (offscreen, Wayland) there is no connection, and callers leave the work to the platform.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>
#include <xcb/xcb.h>

namespace ui::windowing {

struct TFreeXcbReply {
    void operator()(void* reply) const { std::free(reply); }
};

// A reply from xcb, which the caller owns and frees with free().
template <typename TReply>
using TXcbReply = std::unique_ptr<TReply, TFreeXcbReply>;

// Qt's X connection, or nullptr when the program does not run on X11 (under the offscreen
// platform Qt's X11 interface exists but has no connection).
xcb_connection_t* X11Connection();

xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name);

// A window property of type ATOM, at most maxAtoms of it; empty when it is not set.
std::vector<xcb_atom_t> ReadAtomList(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t property, std::uint32_t maxAtoms);

} // namespace ui::windowing
