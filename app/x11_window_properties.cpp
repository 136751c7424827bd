/*
 * Writes window properties directly over the xcb connection; where there is no connection, each
 * function returns without doing anything. Both property writers end with a flush, so that their
 * requests do not linger in xcb's output buffer while the program goes on to map the window.
 */
#include "app/x11_window_properties.h"

#include "ui/x11_connection.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace app {

using ui::InternAtom;
using ui::ReadAtomList;
using ui::X11Connection;

void KeepOutOfTaskbarAndPager(QWidget& window) {
    xcb_connection_t* const connection = X11Connection();
    if (!connection) {
        return;
    }
    // winId() creates the native window if the widget has none yet.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t stateAtom = InternAtom(connection, "_NET_WM_STATE");
    // Qt keeps a few states of its own there; 64 is far more than any window has.
    std::vector<xcb_atom_t> states = ReadAtomList(connection, id, stateAtom, 64);
    // The write below replaces the whole property, so the two states are merged into the list just
    // read; one already present is not added twice.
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
    // The property holds two strings, instance and then class, each ended by a zero byte:
    // "Project1" gives 18 bytes.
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
