/*
 * Checks an icon file's own account of itself before taking pixels from Qt. The directory is
 * parsed by hand, and each entry is compared with the header of the image it points to, PNG or
 * bitmap. Qt's reader then decodes the image at the same index, so both walks must stay in step.
 * The first disagreement ends the read with a message naming what differed.
 */
#include "icon_images.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace {

constexpr int kHeaderSize = 6;
constexpr int kEntrySize = 16;
constexpr int kBitmapHeaderSize = 40;
const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

// None of these readers checks bounds, so a caller must first make sure that the bytes at the
// offset exist. They also work at unaligned offsets.
std::uint16_t le16(const QByteArray& data, qsizetype at) {
    return qFromLittleEndian<std::uint16_t>(data.constData() + at);
}

std::uint32_t le32(const QByteArray& data, qsizetype at) {
    return qFromLittleEndian<std::uint32_t>(data.constData() + at);
}

// PNG stores its numbers big-endian, unlike the icon directory and the bitmap header.
std::uint32_t be32(const QByteArray& data, qsizetype at) {
    return qFromBigEndian<std::uint32_t>(data.constData() + at);
}

// Width, height and bits per pixel of the stored image itself, from its own header.
struct StoredShape {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

// Leaves the shape untouched when it returns false. The 26 bytes asked of a PNG reach just past
// the colour type at offset 25, the last byte read here.
bool readStoredShape(const QByteArray& stored, StoredShape& shape) {
    if (stored.startsWith(kPngSignature)) {
        // IHDR comes first: width, height, bit depth, colour type.
        if (stored.size() < 26 || stored.mid(12, 4) != "IHDR") {
            return false;
        }
        // Channels by colour type: grey, -, RGB, palette (depth is the index's), grey and
        // alpha, -, RGBA.
        constexpr std::array kChannels{1, 0, 3, 1, 2, 0, 4};
        const auto colourType = static_cast<std::uint8_t>(stored[25]);
        const auto depth = static_cast<std::uint8_t>(stored[24]);
        // A zero in the table marks a colour type that PNG does not define, such as 1 or 5.
        if (colourType >= kChannels.size() || kChannels[colourType] == 0) {
            return false;
        }
        // RGBA at depth 8 gives 4 * 8 = 32 bits, while a palette image at depth 4 gives 4.
        shape = {static_cast<int>(be32(stored, 16)), static_cast<int>(be32(stored, 20)),
                 colourType == 3 ? depth : kChannels[colourType] * depth};
        return true;
    }
    // A bitmap's header, its height counting the colour rows and the mask's rows together.
    if (stored.size() < kBitmapHeaderSize || le32(stored, 0) != kBitmapHeaderSize) {
        return false;
    }
    // A 32-pixel bitmap carries 64 in its height field, which halves to 32.
    shape = {static_cast<int>(le32(stored, 4)), static_cast<int>(le32(stored, 8)) / 2,
             le16(stored, 14)};
    return true;
}

// The result holds no images, so those read before the fault are dropped too.
IconImages failed(std::string error) {
    return {.valid = false, .error = std::move(error), .images = {}};
}

} // namespace

IconImages readIconImages(const QByteArray& ico) {
    if (ico.size() < kHeaderSize || le16(ico, 0) != 0 || le16(ico, 2) != 1) {
        return failed("not an icon resource");
    }
    const int count = le16(ico, 4);
    // Two images need at least 6 + 2 * 16 = 38 bytes. The loop below relies on this when it reads
    // entries.
    if (ico.size() < kHeaderSize + count * kEntrySize) {
        return failed("the directory is cut short");
    }
    QBuffer buffer;
    buffer.setData(ico);
    QImageReader reader(&buffer, "ico");
    // With equal counts, index i means the same image to Qt and to the directory.
    if (reader.imageCount() != count) {
        return failed("Qt reads " + std::to_string(reader.imageCount()) +
                      " images, the directory lists " + std::to_string(count));
    }
    IconImages result{.valid = true, .error = {}, .images = {}};
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = kHeaderSize + static_cast<qsizetype>(i) * kEntrySize;
        // A width or height of 0 in the directory stands for 256.
        const int width = static_cast<std::uint8_t>(ico[entry]) == 0
                              ? 256
                              : static_cast<std::uint8_t>(ico[entry]);
        const int height = static_cast<std::uint8_t>(ico[entry + 1]) == 0
                               ? 256
                               : static_cast<std::uint8_t>(ico[entry + 1]);
        const int bits = le16(ico, entry + 6);
        const qsizetype size = le32(ico, entry + 8);
        const qsizetype offset = le32(ico, entry + 12);
        const std::string which = "image " + std::to_string(i);
        // QByteArray::mid would silently return a shorter piece, so a truncated image has to be
        // caught here.
        if (offset + size > ico.size()) {
            return failed(which + " lies beyond the end of the file");
        }
        StoredShape shape;
        if (!readStoredShape(ico.mid(offset, size), shape)) {
            return failed(which + " is neither a bitmap nor a PNG image");
        }
        if (shape.width != width || shape.height != height || shape.bitsPerPixel != bits) {
            return failed(which + ": the directory says " + std::to_string(width) + "x" +
                          std::to_string(height) + " at " + std::to_string(bits) +
                          " bits, the image itself " + std::to_string(shape.width) + "x" +
                          std::to_string(shape.height) + " at " +
                          std::to_string(shape.bitsPerPixel));
        }
        if (!reader.jumpToImage(i)) {
            return failed(which + " cannot be reached by Qt's icon reader");
        }
        const QImage pixels = reader.read();
        // Qt's decoded size must also agree, not just the two headers.
        if (pixels.isNull() || pixels.size() != QSize(width, height)) {
            return failed(which +
                          " does not decode at its size: " + reader.errorString().toStdString());
        }
        result.images.push_back(
            {width, height, bits, pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied)});
    }
    return result;
}
