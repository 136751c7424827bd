/*
 * Keeps one mark per window pixel and a running total of the marked ones, so that the covered
 * count is up to date after each Add without a rescan.
 */
#include "coverage.h"

#include <algorithm>

namespace bench {

void TCoverage::Add(TRect drawn, int windowWidth, int windowHeight) {
    // A new window size discards all earlier marks, since row offsets depend on the width.
    if (windowWidth != width_ || windowHeight != height_) {
        width_ = windowWidth;
        height_ = windowHeight;
        area_ = std::int64_t{width_} * height_;
        covered_ = 0;
        drawn_.assign(static_cast<std::size_t>(area_), 0);
    }
    // Clipping keeps the indexes inside drawn_; a rectangle wholly outside leaves the loops with
    // nothing to do.
    const int left = std::max(drawn.x, 0);
    const int top = std::max(drawn.y, 0);
    const int right = std::min(drawn.x + drawn.width, width_);
    const int bottom = std::min(drawn.y + drawn.height, height_);
    for (int y = top; y < bottom; ++y) {
        auto* row = drawn_.data() + std::int64_t{y} * width_;
        for (int x = left; x < right; ++x) {
            // Adds 1 for a fresh pixel and 0 for a marked one, so overlaps count once.
            covered_ += 1 - row[x];
            row[x] = 1;
        }
    }
}

// Gives the bounding box, gaps included: {0, 0, 2, 2} and {5, 5, 1, 1} make {0, 0, 6, 6}. An empty
// rectangle is passed over, so its position cannot stretch the result.
TRect Union(TRect a, TRect b) {
    if (a.width <= 0 || a.height <= 0) {
        return b;
    }
    if (b.width <= 0 || b.height <= 0) {
        return a;
    }
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

} // namespace bench
