/*
 * Follows top-level windows through X events and records when each was mapped and what was drawn
 * in it. Connect subscribes to the root window; after that Drain must be called regularly, as it
 * does the reading and hands events to Track, OnMapped and OnDrawn. These update the entries of
 * one shared list, which grows with each new top-level window and is searched by id. The damage
 * extension reports the drawn rectangles, and each entry's coverage decides when its window is
 * complete.
 */
#include "x_watch.h"

#include <cstdlib>
#include <cstring>

namespace bench {
namespace {

template <typename TReply>
using TReplyPtr = std::unique_ptr<TReply, decltype(&std::free)>;

// Lets the template type be deduced, and ties each reply or event to free, since xcb hands them
// over as malloc'ed memory that the caller owns.
template <typename TReply>
TReplyPtr<TReply> Owned(TReply* reply) {
    return TReplyPtr<TReply>(reply, &std::free);
}

// The top bit marks events sent by another client with SendEvent; masking it gives both kinds the
// same type.
constexpr std::uint8_t EventType(const xcb_generic_event_t& event) {
    return event.response_type & 0x7f;
}

} // namespace

std::unique_ptr<TTopLevelWatch> TTopLevelWatch::Connect() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and that
    // object still has to be disconnected.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const auto* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        xcb_disconnect(connection);
        return nullptr;
    }
    // The server refuses DAMAGE requests from a client that has not asked for a version.
    Owned(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1),
                                         nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Reports the creation, mapping and unmapping of the root's direct children.
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection);
    // Extension events have no fixed number; the server assigns the base, so the type to compare
    // with is worked out here.
    return std::unique_ptr<TTopLevelWatch>(
        new TTopLevelWatch(connection, root, damage->first_event + XCB_DAMAGE_NOTIFY));
}

TTopLevelWatch::TTopLevelWatch(xcb_connection_t* connection, xcb_window_t root,
                               std::uint8_t damageEvent)
    : connection_(connection), root_(root), damageEvent_(damageEvent) {
    pidAtom_ = Atom("_NET_WM_PID");
    nameAtom_ = Atom("_NET_WM_NAME");
}

TTopLevelWatch::~TTopLevelWatch() {
    xcb_disconnect(connection_);
}

int TTopLevelWatch::Fd() const {
    return xcb_get_file_descriptor(connection_);
}

bool TTopLevelWatch::Broken() const {
    return xcb_connection_has_error(connection_) != 0;
}

// Handles what has already arrived and returns without waiting for more.
void TTopLevelWatch::Drain(TClock::time_point now) {
    while (auto event = Owned(xcb_poll_for_event(connection_))) {
        const auto type = EventType(*event);
        if (type == XCB_CREATE_NOTIFY) {
            const auto& created = *reinterpret_cast<xcb_create_notify_event_t*>(event.get());
            if (created.parent == root_) {
                Track(created.window, created.override_redirect);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            OnMapped(reinterpret_cast<xcb_map_notify_event_t*>(event.get())->window, now);
        } else if (type == XCB_UNMAP_NOTIFY) {
            if (auto* window =
                    Find(reinterpret_cast<xcb_unmap_notify_event_t*>(event.get())->window)) {
                window->mapped = false;
            }
        } else if (type == damageEvent_) {
            OnDrawn(*reinterpret_cast<xcb_damage_notify_event_t*>(event.get()), now);
        }
    }
    // Track merely queues its requests, so without this flush the server might not start reporting
    // a new window until much later.
    xcb_flush(connection_);
}

// Map, completion and last-drawn times and the coverage are kept, so a reset does not make a
// window count as undrawn.
void TTopLevelWatch::ResetDrawnCounts() {
    for (auto& window : windows_) {
        window.drawnRects = 0;
        window.drawnPixels = 0;
        window.drawnBounds = {};
        window.firstDrawn.clear();
    }
}

// Selected at creation, before the owner can map it, so no map or drawing is missed; the
// owner is known only at map time, when its properties are certainly written.
void TTopLevelWatch::Track(xcb_window_t window, bool overrideRedirect) {
    // Window managers often move a window into a frame of their own, after which the root no
    // longer reports on it. Selecting on the window itself keeps its map and unmap events coming.
    const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &events);
    xcb_damage_create(connection_, xcb_generate_id(connection_), window,
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    TWatchedWindow watched;
    watched.id = window;
    watched.overrideRedirect = overrideRedirect;
    windows_.push_back(std::move(watched));
}

void TTopLevelWatch::OnMapped(xcb_window_t id, TClock::time_point now) {
    auto* window = Find(id);
    // While the window is a child of the root, one mapping arrives twice, through the root's mask
    // and through the window's own; the second is ignored here.
    if (!window || window->mapped) {
        return;
    }
    window->mapped = true;
    // The first map time is kept when the window is mapped again, while owner and title are read
    // anew each time.
    if (!window->mappedAt) {
        window->mappedAt = now;
    }
    window->ownerPid = ReadOwnerPid(id);
    window->title = ReadText(id, nameAtom_);
    if (window->title.empty()) {
        window->title = ReadText(id, XCB_ATOM_WM_NAME);
    }
}

void TTopLevelWatch::OnDrawn(const xcb_damage_notify_event_t& drawn, TClock::time_point now) {
    auto* window = Find(drawn.drawable);
    if (!window) {
        return;
    }
    const TRect area{drawn.area.x, drawn.area.y, drawn.area.width, drawn.area.height};
    // Each event carries the window's size at that moment, so coverage is judged against the
    // current size. completeAt is set once, and later size changes do not move it.
    window->coverage.Add(area, drawn.geometry.width, drawn.geometry.height);
    if (!window->completeAt && window->coverage.Complete()) {
        window->completeAt = now;
    }
    window->lastDrawnAt = now;
    window->drawnRects += 1;
    // Widened before multiplying so that the product is 64 bits wide. Overlaps count again:
    // drawing the same 100x50 area twice adds 10,000 pixels, while the bounds stay 100x50.
    window->drawnPixels += std::int64_t{area.width} * area.height;
    window->drawnBounds = Union(window->drawnBounds, area);
    constexpr std::size_t KeptRectangles = 12;
    if (window->firstDrawn.size() < KeptRectangles) {
        window->firstDrawn.push_back(area);
    }
}

// Gives null for windows that were not tracked, such as those created before the watch connected.
// The pointer should not be kept across a call to Track, which adds to the list.
TWatchedWindow* TTopLevelWatch::Find(xcb_window_t window) {
    for (auto& watched : windows_) {
        if (watched.id == window) {
            return &watched;
        }
    }
    return nullptr;
}

xcb_atom_t TTopLevelWatch::Atom(const char* name) const {
    const auto reply = Owned(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The length is in 4-byte units, so at most 1024 bytes are read and a longer text is cut. A
// missing property has format 0 and gives an empty string.
std::string TTopLevelWatch::ReadText(xcb_window_t window, xcb_atom_t property) const {
    const auto reply = Owned(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr));
    if (!reply || reply->format != 8) {
        return {};
    }
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

// Returns 0 unless the property holds exactly one 32-bit number; no launched program has that pid,
// so such a window is never taken for its own.
pid_t TTopLevelWatch::ReadOwnerPid(xcb_window_t window) const {
    const auto reply = Owned(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) {
        return 0;
    }
    return static_cast<pid_t>(
        *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())));
}

} // namespace bench
