// A stand-in for a desktop's task-bar panel, for the real-window tests: a dock window along the
// bottom of the screen that reserves its height through a strut, so that the window manager
// takes that strip out of the work area (_NET_WORKAREA). It stays until it is stopped.
//
// Usage: bottom_panel HEIGHT

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <xcb/xcb.h>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
    xcb_intern_atom_reply_t* const reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

template <std::size_t Count>
void SetCardinals(xcb_connection_t* connection, xcb_window_t window, std::string_view name,
                  const std::array<uint32_t, Count>& values) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, name),
                        XCB_ATOM_CARDINAL, 32, Count, values.data());
}

} // namespace

int main(int argc, char** argv) {
    const int height = argc == 2 ? std::atoi(argv[1]) : 0;
    if (height <= 0) {
        std::fprintf(stderr, "usage: bottom_panel HEIGHT\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* const connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "bottom_panel: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skip = 0; skip < screenNumber; ++skip) {
        xcb_screen_next(&screens);
    }
    const xcb_screen_t& screen = *screens.data;
    const auto thickness = static_cast<uint32_t>(height);
    const auto top = static_cast<int16_t>(screen.height_in_pixels - height);

    const xcb_window_t panel = xcb_generate_id(connection);
    const uint32_t background = screen.black_pixel;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, panel, screen.root, 0, top,
                      screen.width_in_pixels, static_cast<uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual, XCB_CW_BACK_PIXEL,
                      &background);
    // The window type must be there before the window is mapped: the window manager reads it
    // when it takes the window on.
    const xcb_atom_t dock = Atom(connection, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, panel,
                        Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
    constexpr std::string_view title = "bottom_panel";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, panel, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                        8, static_cast<uint32_t>(title.size()), title.data());
    // left, right, top, bottom; then the start and end of each edge's reserved strip.
    SetCardinals<4>(connection, panel, "_NET_WM_STRUT", {0, 0, 0, thickness});
    SetCardinals<12>(connection, panel, "_NET_WM_STRUT_PARTIAL",
                     {0, 0, 0, thickness, 0, 0, 0, 0, 0, 0, 0,
                      static_cast<uint32_t>(screen.width_in_pixels - 1)});
    xcb_map_window(connection, panel);
    xcb_flush(connection);

    while (xcb_generic_event_t* const event = xcb_wait_for_event(connection)) {
        std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}
