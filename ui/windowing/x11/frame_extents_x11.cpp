// Frames drawn by the window manager, asked for through _NET_REQUEST_FRAME_EXTENTS before the
// first window is shown, where the window manager lists that request as supported (kwin does
// not list it at all). The answer is only the window manager's estimate: one that draws its
// frames in a process of its own (mutter 48, with mutter-x11-frames) answers at once with no
// frame, whatever frame it will draw. What counts is what the window manager puts on a window
// it has framed. Until one window has been seen framed, every window placed is watched, and
// placed again once it is mapped if its frame turned out otherwise, keeping the outer rectangle
// it was meant to have; every later one is placed right at once.

#include "ui/windowing/windowing_system.h"
#include "ui/windowing/x11/connection_x11.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace ui::windowing {

namespace {

using namespace std::chrono_literals;

// The window manager answers a frame-extents request within a millisecond or so. The answer is
// looked for soon and often at first, then ever less often, so that a window manager that
// lists the request and never answers costs a few dozen round trips rather than a thousand.
// (Its answer is an event Qt's own thread reads off the connection, which the main thread,
// waiting here, cannot see.)
constexpr auto FrameExtentsPatience = 200ms;
constexpr auto FirstAnswerPoll = 200us;
constexpr auto LongestAnswerPoll = 10ms;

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

std::optional<QMargins> AwaitAnswer(const TQuestion& question) {
    const auto asked = std::chrono::steady_clock::now();
    std::chrono::microseconds poll = FirstAnswerPoll;
    while (std::chrono::steady_clock::now() - asked < FrameExtentsPatience) {
        if (const auto margins =
                ReadFrameExtents(question.connection, question.window, question.extents)) {
            return margins;
        }
        std::this_thread::sleep_for(poll);
        if (std::chrono::steady_clock::now() - asked > 1ms) {
            poll = std::min<std::chrono::microseconds>(poll * 2, LongestAnswerPoll);
        }
    }
    return std::nullopt;
}

// One normal window's extents serve all: the window manager frames every page alike.
struct TFrameExtents {
    bool asked = false;
    std::optional<TQuestion> pending;
    std::optional<QMargins> known;
    bool seenOnAFrame = false; // until then, known is the answer to the request, or a guess
};

TFrameExtents& KnownFrameExtents() {
    static TFrameExtents extents;
    return extents;
}

// Windows placed before any frame was seen, with the frame they were placed for, until their
// own frame extents arrive.
class TFramePlacementMender final : public QAbstractNativeEventFilter {
public:
    static TFramePlacementMender& Instance() {
        static TFramePlacementMender mender;
        return mender;
    }

    // The program may be busy building windows while the event that tells the frame waits in
    // the queue; every window placed meanwhile asks after the ones placed before it.
    void MendMapped() {
        const std::vector<TPlaced> placed = placed_;
        for (const TPlaced& each : placed) {
            if (each.window && each.window->isVisible()) {
                MendWhenMapped(NativeId(each));
            }
        }
    }

    // By the widget, not its native window: asking for that would create it.
    void Forget(const QWidget& window) {
        std::erase_if(placed_,
                      [&window](const TPlaced& placed) { return placed.window == &window; });
    }

    void Watch(QWidget& window, const QMargins& assumed) {
        xcb_connection_t* const connection = X11Connection();
        if (!extentsAtom_ && connection && QCoreApplication::instance()) {
            extentsAtom_ = InternAtom(connection, "_NET_FRAME_EXTENTS");
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
        Forget(window);
        // Not window.winId(): a native window made here, before the window is placed and shown,
        // was seen to leave Qt with a frame it measured while the window manager was still
        // framing the window, so that Qt's frame geometry stayed wrong.
        placed_.push_back({&window, assumed});
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (placed_.empty() || eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* const event = static_cast<const xcb_generic_event_t*>(message);
        const auto type = event->response_type & 0x7f;
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto* const change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (change->atom == extentsAtom_) {
                MendWhenMapped(change->window);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            MendWhenMapped(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window);
        } else if (type == XCB_EXPOSE) {
            // Mapped by now, also where the window manager mapped the frame after the window.
            MendWhenMapped(reinterpret_cast<const xcb_expose_event_t*>(event)->window);
        }
        return false;
    }

private:
    struct TPlaced {
        QPointer<QWidget> window;
        QMargins assumed;
    };

    // None until the window has a native window of its own.
    static xcb_window_t NativeId(const TPlaced& placed) {
        return placed.window ? static_cast<xcb_window_t>(placed.window->internalWinId()) : 0;
    }

    // The window manager tells the frame while it takes the window in, and may set the
    // window where it first meant to once it maps it; a request made before that is lost.
    void MendWhenMapped(xcb_window_t id) {
        xcb_connection_t* const connection = X11Connection();
        if (!connection || id == 0) {
            return;
        }
        const TXcbReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id),
                                            nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
            Mend(connection, id);
        }
    }

    // Places the window again if its frame extents are there by now.
    void Mend(xcb_connection_t* connection, xcb_window_t id) {
        const auto found =
            std::find_if(placed_.begin(), placed_.end(),
                         [id](const TPlaced& placed) { return NativeId(placed) == id; });
        if (found == placed_.end()) {
            return;
        }
        const std::optional<QMargins> frame = ReadFrameExtents(connection, id, extentsAtom_);
        if (!frame) {
            return;
        }
        const TPlaced placed = *found;
        placed_.erase(found);
        TFrameExtents& extents = KnownFrameExtents();
        extents.known = *frame;
        extents.seenOnAFrame = true;
        if (placed.window && *frame != placed.assumed) {
            const QRect outer = placed.window->geometry().marginsAdded(placed.assumed);
            placed.window->setGeometry(outer.marginsRemoved(*frame));
            xcb_flush(connection);
        }
    }

    xcb_atom_t extentsAtom_ = XCB_ATOM_NONE; // set once the filter is installed
    std::vector<TPlaced> placed_;
};

} // namespace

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
        const std::optional<QMargins> answer =
            extents.pending ? AwaitAnswer(*extents.pending) : std::nullopt;
        extents.known = answer.value_or(QMargins{});
        extents.pending.reset();
    }
    // Without an X server nothing is ever framed.
    const auto unconfirmed = [&extents] {
        return !extents.seenOnAFrame && X11Connection() != nullptr;
    };
    if (unconfirmed()) {
        TFramePlacementMender::Instance().MendMapped();
    }
    // A window placed before and placed again now that the frame is known needs no mending.
    if (unconfirmed()) {
        TFramePlacementMender::Instance().Watch(window, *extents.known);
    } else {
        TFramePlacementMender::Instance().Forget(window);
    }
    return *extents.known;
}

} // namespace ui::windowing
