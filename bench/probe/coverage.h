#pragma once

// Which pixels of a window have been drawn at least once since it last changed size.

#include <cstdint>
#include <vector>

namespace bench {

struct TRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class TCoverage {
public:
    void Add(TRect drawn, int windowWidth, int windowHeight);
    bool Complete() const { return area_ > 0 && covered_ == area_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::int64_t area_ = 0;
    std::int64_t covered_ = 0;
    std::vector<std::uint8_t> drawn_;
};

// The smallest rectangle holding both; an empty rectangle holds nothing.
TRect Union(TRect a, TRect b);

} // namespace bench
