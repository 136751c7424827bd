/*
 * Looks up keysyms in the server's keyboard mapping to find keycodes, then plays an Alt+digit
 * chord with them as fake XTest input. No request here names a target window, so a caller that
 * wants a particular window to get the chord compares FocusedWindow with its id first. Both
 * lookups wait for a server reply, while the fake events are merely queued and flushed.
 */
#include "key_press.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <xcb/xtest.h>

namespace bench {
namespace {

constexpr std::uint32_t KeysymAltLeft = 0xffe9;

template <typename TReply>
using TReplyPtr = std::unique_ptr<TReply, decltype(&std::free)>;

// The mapping is one flat array with perKeycode entries for each keycode, so dividing the index
// gives the key. With first 8 and 7 entries per keycode, index 15 gives 8 + 15 / 7 = 10. A match
// in a shifted column counts too, and the column is not reported.
std::optional<xcb_keycode_t> KeycodeOf(xcb_connection_t* connection, std::uint32_t keysym) {
    const xcb_setup_t* const setup = xcb_get_setup(connection);
    const auto first = setup->min_keycode;
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - first + 1);
    const TReplyPtr<xcb_get_keyboard_mapping_reply_t> mapping(
        xcb_get_keyboard_mapping_reply(connection,
                                       xcb_get_keyboard_mapping(connection, first, count), nullptr),
        &std::free);
    if (!mapping) {
        return std::nullopt;
    }
    const xcb_keysym_t* const keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKeycode = mapping->keysyms_per_keycode;
    for (int index = 0; index < count * perKeycode; ++index) {
        if (keysyms[index] == keysym) {
            return static_cast<xcb_keycode_t>(first + index / perKeycode);
        }
    }
    return std::nullopt;
}

void Fake(xcb_connection_t* connection, std::uint8_t type, xcb_keycode_t key) {
    xcb_test_fake_input(connection, type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

} // namespace

bool PressAltDigit(xcb_connection_t* connection, char digit) {
    const auto* const xtest = xcb_get_extension_data(connection, &xcb_test_id);
    const auto alt = KeycodeOf(connection, KeysymAltLeft);
    // Digits' keysyms are their ASCII codes.
    const auto key = KeycodeOf(connection, static_cast<std::uint32_t>(digit));
    if (!xtest || !xtest->present || !alt || !key) {
        return false;
    }
    // Alt goes down first and comes up last, so the digit is both pressed and released while Alt
    // is held.
    Fake(connection, XCB_KEY_PRESS, *alt);
    Fake(connection, XCB_KEY_PRESS, *key);
    Fake(connection, XCB_KEY_RELEASE, *key);
    Fake(connection, XCB_KEY_RELEASE, *alt);
    xcb_flush(connection);
    return true;
}

xcb_window_t FocusedWindow(xcb_connection_t* connection) {
    const TReplyPtr<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr),
        &std::free);
    return focus ? focus->focus : xcb_window_t{XCB_WINDOW_NONE};
}

} // namespace bench
