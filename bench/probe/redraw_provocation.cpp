/*
 * Provokes redraws from outside the watched program, in two ways. The Request functions send
 * client messages that ask the window manager to change the window's state, so the effect comes
 * later, if the manager agrees, and callers have to watch for it. TPassingWindow instead creates a
 * window of its own, moved by repeated calls to Step and destroyed with the object. Requests are
 * flushed at once, so that they do not sit in the buffer while the caller waits.
 */
#include "redraw_provocation.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace bench {
namespace {

constexpr int PassingSize = 300;
constexpr int PassingStep = 60;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The event goes to the root window, with the substructure masks a window manager listens on,
// while event.window names the window meant.
void SendToWindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                         const char* message, std::uint32_t first, std::uint32_t second) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(connection, message);
    event.data.data32[0] = first;
    event.data.data32[1] = second;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

} // namespace

void RequestMinimise(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window) {
    constexpr std::uint32_t IconicState = 3;
    SendToWindowManager(connection, root, window, "WM_CHANGE_STATE", IconicState, 0);
}

void RequestActivation(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window) {
    // A request marked as coming from a pager counts as the user's own wish; one from an
    // application may be refused to prevent focus stealing.
    constexpr std::uint32_t FromPager = 2;
    SendToWindowManager(connection, root, window, "_NET_ACTIVE_WINDOW", FromPager,
                        XCB_CURRENT_TIME);
}

TPassingWindow::TPassingWindow(xcb_connection_t* connection, xcb_window_t root, xcb_window_t over)
    : connection_(connection), window_(xcb_generate_id(connection)), x_(0), y_(0), endX_(0) {
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, over, root, 0, 0), nullptr),
        &std::free);
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> size(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, over), nullptr),
        &std::free);
    // The start is just left of the window and centred on its height. For an 800x600 window at
    // 100,50 that gives x -200, y 200 and endX 900. If either query fails, all three stay 0 and
    // the first Step returns false.
    if (origin && size) {
        x_ = origin->dst_x - PassingSize;
        y_ = origin->dst_y + (size->height - PassingSize) / 2;
        endX_ = origin->dst_x + size->width;
    }
    // Values follow the order of the mask bits: background pixel, then override-redirect, which
    // keeps the window manager from placing or framing the window.
    const std::uint32_t values[] = {0x808080, 1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window_, root,
                      static_cast<std::int16_t>(x_), static_cast<std::int16_t>(y_), PassingSize,
                      PassingSize, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection, window_);
    xcb_flush(connection);
}

TPassingWindow::~TPassingWindow() {
    xcb_destroy_window(connection_, window_);
    xcb_flush(connection_);
}

// The test comes before the move, so the last step may overshoot. From -200 to 900 there are 19
// moves, the last one ending at 940, and the next call returns false.
bool TPassingWindow::Step() {
    if (x_ >= endX_) {
        return false;
    }
    x_ += PassingStep;
    const std::uint32_t position[] = {static_cast<std::uint32_t>(x_),
                                      static_cast<std::uint32_t>(y_)};
    xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
    xcb_flush(connection_);
    return true;
}

} // namespace bench
