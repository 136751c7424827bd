#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// What the frame header and the marker segments before the first scan say about a JPEG file.
// Read directly from the bytes, so a decoder that quietly accepts anything cannot hide a fault.
struct JpegFrame {
    bool valid = false;
    std::string error;
    std::vector<std::uint8_t> frameMarkers; // every SOFn seen: 0xC0 baseline, 0xC2 progressive...
    int precision = 0;
    int width = 0;
    int height = 0;
    int components = 0;
    std::vector<std::uint8_t> otherMarkers; // APPn, COM, DQT, DHT... in file order
};

JpegFrame readJpegFrame(std::span<const std::uint8_t> bytes);
