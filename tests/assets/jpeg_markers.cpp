/*
 * Walks the marker segments of a JPEG from its first bytes to the first start of scan and records
 * them without decoding pixels. Each turn of the loop checks its bounds, reads one marker and its
 * length, and jumps to the next segment. A failed result carries an error and may be partly
 * filled.
 */
#include "jpeg_markers.h"

namespace {

bool isFrameMarker(std::uint8_t marker) {
    // C4 (DHT), C8 (reserved) and CC (DAC) share the range but are not frame headers.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Big-endian; the caller must ensure that at + 1 is in range. 0x02 0xD0 gives 2 * 256 + 208 = 720.
int be16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (bytes[at] << 8) | bytes[at + 1];
}

} // namespace

JpegFrame readJpegFrame(std::span<const std::uint8_t> bytes) {
    JpegFrame frame;
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        frame.error = "no SOI marker";
        return frame;
    }
    std::size_t at = 2;
    while (true) {
        if (at + 1 >= bytes.size() || bytes[at] != 0xFF) {
            frame.error = "segment does not start with 0xFF at offset " + std::to_string(at);
            return frame;
        }
        while (at + 1 < bytes.size() && bytes[at + 1] == 0xFF) {
            ++at; // fill bytes
        }
        if (at + 3 >= bytes.size()) {
            frame.error = "file ends inside a marker";
            return frame;
        }
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xDA) {
            break; // start of scan: the headers are over
        }
        if (marker == 0xD9 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            frame.error = "unexpected standalone marker before the first scan";
            return frame;
        }
        const int length = be16(bytes, at + 2);
        // The length counts its own two bytes but not the marker, so 2 is the minimum and the
        // segment ends just before at + 2 + length.
        if (length < 2 || at + 2 + length > bytes.size()) {
            frame.error = "segment length runs past the end of the file";
            return frame;
        }
        if (isFrameMarker(marker)) {
            frame.frameMarkers.push_back(marker);
            // A length of 8 puts the segment's last byte at at + 9, the furthest one read below.
            if (length < 8) {
                frame.error = "frame header too short";
                return frame;
            }
            frame.precision = bytes[at + 4];
            frame.height = be16(bytes, at + 5);
            frame.width = be16(bytes, at + 7);
            frame.components = bytes[at + 9];
        } else {
            frame.otherMarkers.push_back(marker);
        }
        at += 2 + length;
    }
    if (frame.frameMarkers.empty()) {
        frame.error = "no frame header before the first scan";
        return frame;
    }
    frame.valid = true;
    return frame;
}
