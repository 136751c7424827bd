/*
 * Works out where a window goes so that its outer rectangle stays inside a work area. PlaceWindow
 * picks the screen that the designed rectangle overlaps most, cuts the size down to the work area,
 * moves the result inside and takes the frame off for the client rectangle. With no screens the
 * designed rectangle stands.
 */
#include "ui/windowing/window_placement.h"

#include "ui/windowing/windowing_system.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ui {

namespace {

qint64 Area(const QRect& rectangle) {
    return rectangle.isEmpty() ? 0 : qint64{rectangle.width()} * rectangle.height();
}

const TScreenArea* ScreenOf(const QRect& outer, std::span<const TScreenArea> screens) {
    const auto overlap = [&](const TScreenArea& screen) {
        return Area(outer.intersected(screen.geometry));
    };
    // max_element keeps the first of equals, so a rectangle that touches no screen goes to the
    // first in the list, which ScreenAreas makes the primary one.
    const auto most = std::max_element(
        screens.begin(), screens.end(),
        [&](const TScreenArea& a, const TScreenArea& b) { return overlap(a) < overlap(b); });
    return most == screens.end() ? nullptr : &*most;
}

// The least move along one axis that brings [start, start + length) inside [low, high).
int Inside(int start, int length, int low, int high) {
    // Inside 0 to 1000 with length 300, a start of 900 becomes 700 and one of -50 becomes 0.
    return std::max(low, std::min(start, high - length));
}

} // namespace

TWindowPlacement PlaceWindow(const QRect& designedOuter, const QMargins& frame,
                             std::span<const TScreenArea> screens) {
    QRect outer = designedOuter;
    if (const TScreenArea* const screen = ScreenOf(designedOuter, screens)) {
        const QRect& work = screen->workArea;
        const QSize size = designedOuter.size().boundedTo(work.size());
        // QRect's right() and bottom() are the last pixels inside, so 1 is added to get the
        // exclusive edge.
        outer = QRect(Inside(designedOuter.left(), size.width(), work.left(), work.right() + 1),
                      Inside(designedOuter.top(), size.height(), work.top(), work.bottom() + 1),
                      size.width(), size.height());
    }
    return {outer, outer.marginsRemoved(frame)};
}

std::vector<TScreenArea> ScreenAreas() {
    std::vector<TScreenArea> areas;
    const QScreen* const primary = QGuiApplication::primaryScreen();
    if (primary) {
        areas.push_back({primary->geometry(), primary->availableGeometry()});
    }
    for (const QScreen* const screen : QGuiApplication::screens()) {
        if (screen != primary) {
            areas.push_back({screen->geometry(), screen->availableGeometry()});
        }
    }
    return areas;
}

void PlaceWindowFrame(QWidget& window, const QRect& outer) {
    window.setGeometry(PlaceWindow(outer, windowing::FrameExtents(window), ScreenAreas()).client);
}

} // namespace ui
