#pragma once

// Watches every top-level window on the display from outside: when it is mapped, which
// process owns it, and each rectangle drawn into it, through the X DAMAGE extension.

#include "coverage.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace bench {

using TClock = std::chrono::steady_clock;

struct TWatchedWindow {
    xcb_window_t id = 0;
    bool overrideRedirect = false;
    bool mapped = false;
    std::optional<TClock::time_point> mappedAt;
    pid_t ownerPid = 0;
    std::string title;
    TCoverage coverage;
    std::optional<TClock::time_point> completeAt;
    std::optional<TClock::time_point> lastDrawnAt;
    long drawnRects = 0;
    std::int64_t drawnPixels = 0;
    TRect drawnBounds;
    // The first few rectangles since the count was reset, to show what one tick redraws.
    std::vector<TRect> firstDrawn;
};

class TTopLevelWatch {
public:
    // Empty when there is no display or it lacks DAMAGE.
    static std::unique_ptr<TTopLevelWatch> Connect();
    ~TTopLevelWatch();
    TTopLevelWatch(const TTopLevelWatch&) = delete;
    TTopLevelWatch& operator=(const TTopLevelWatch&) = delete;

    int Fd() const;
    xcb_connection_t* Connection() const { return connection_; }
    xcb_window_t Root() const { return root_; }
    // Handles every event that has arrived, stamping each with `now`.
    void Drain(TClock::time_point now);
    bool Broken() const;
    const std::vector<TWatchedWindow>& Windows() const { return windows_; }
    // Starts a new count of what is drawn, for the idle measurement.
    void ResetDrawnCounts();

private:
    TTopLevelWatch(xcb_connection_t* connection, xcb_window_t root, std::uint8_t damageEvent);
    void Track(xcb_window_t window, bool overrideRedirect);
    void OnMapped(xcb_window_t window, TClock::time_point now);
    void OnDrawn(const xcb_damage_notify_event_t& drawn, TClock::time_point now);
    TWatchedWindow* Find(xcb_window_t window);
    xcb_atom_t Atom(const char* name) const;
    std::string ReadText(xcb_window_t window, xcb_atom_t property) const;
    pid_t ReadOwnerPid(xcb_window_t window) const;

    xcb_connection_t* connection_;
    xcb_window_t root_;
    std::uint8_t damageEvent_;
    xcb_atom_t pidAtom_;
    xcb_atom_t nameAtom_;
    std::vector<TWatchedWindow> windows_;
};

} // namespace bench
