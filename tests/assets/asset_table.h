#pragma once

#include <array>
#include <ostream>
#include <string>
#include <string_view>

// The carried pictures and the sizes at which they are stored; the pages scale them to their boxes.
struct Picture {
    std::string_view name;
    int width;
    int height;
};

inline constexpr std::array<Picture, 10> kPictures{{
    {"background1", 720, 404},
    {"background2", 500, 308},
    {"background3", 720, 401},
    {"background4", 480, 320},
    {"background5", 1680, 1050},
    {"background6", 1920, 1080},
    {"background7", 1920, 1072},
    {"background8", 700, 394},
    {"success", 600, 600},
    {"failure", 720, 408},
}};

inline std::ostream& operator<<(std::ostream& out, const Picture& picture) {
    return out << picture.name << ' ' << picture.width << 'x' << picture.height;
}
