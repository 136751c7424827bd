/*
 * Feeds the icon reader files built in memory and checks both what it accepts and what it refuses.
 * One picture is encoded either by Qt as a whole icon, or as PNG and wrapped in a hand-made
 * directory whose stated depth the test chooses. Accepted icons are compared pixel for pixel with
 * the picture drawn afresh.
 */
#include "icon_images.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

// A small picture with every corner different and a transparent middle, so that a reader
// that flips, shifts or drops the alpha shows it.
QImage testPicture(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 0, 0));
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(size - 1, 0, qRgba(0, 255, 0, 255));
    // Half transparent, so the comparison also covers a colour that premultiplying changes: blue
    // 255 becomes 128.
    image.setPixel(0, size - 1, qRgba(0, 0, 255, 128));
    image.setPixel(size - 1, size - 1, qRgba(255, 255, 0, 255));
    return image;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return data;
}

template <typename T>
void appendLittleEndian(QByteArray& data, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    data.append(bytes, sizeof(T));
}

// An icon resource of one PNG-stored image, as encoders store the 256-pixel image, with the
// directory stating `bits` bits per pixel.
QByteArray iconHoldingPng(const QByteArray& png, int size, std::uint16_t bits) {
    QByteArray ico;
    // Reserved word, type 1 for an icon, and a count of one image.
    for (const std::uint16_t field : {0, 1, 1}) {
        appendLittleEndian(ico, field);
    }
    // 256 does not fit in a byte and wraps to 0, while 48 stays 48.
    ico.append(static_cast<char>(size % 256)).append(static_cast<char>(size % 256));
    ico.append('\0').append('\0');
    appendLittleEndian<std::uint16_t>(ico, 1);
    appendLittleEndian<std::uint16_t>(ico, bits);
    appendLittleEndian<std::uint32_t>(ico, static_cast<std::uint32_t>(png.size()));
    // The image starts right after the 6-byte header and one 16-byte entry.
    appendLittleEndian<std::uint32_t>(ico, 22);
    return ico + png;
}

void expectTheTestPicture(const IconImages& read, int size) {
    // A failed ASSERT leaves this helper at once, so front() is never called on an empty list.
    ASSERT_TRUE(read.valid) << read.error;
    ASSERT_EQ(read.images.size(), 1u);
    const IconImage& image = read.images.front();
    EXPECT_EQ(image.width, size);
    EXPECT_EQ(image.height, size);
    EXPECT_EQ(image.bitsPerPixel, 32);
    EXPECT_EQ(image.pixels, testPicture(size).convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST(IconImages, ReadsABitmapImageAsQtWroteIt) {
    expectTheTestPicture(readIconImages(encoded(testPicture(32), "ico")), 32);
}

TEST(IconImages, ReadsAPngImageAndTheDirectorysZeroAs256) {
    const QImage picture = testPicture(256);
    expectTheTestPicture(readIconImages(iconHoldingPng(encoded(picture, "png"), 256, 32)), 256);
}

TEST(IconImages, RejectsADirectoryThatMisstatesTheDepthAndAFileCutShort) {
    const QByteArray png = encoded(testPicture(48), "png");
    // The PNG has an alpha channel, so its header gives 32 bits against the stated 24.
    EXPECT_FALSE(readIconImages(iconHoldingPng(png, 48, 24)).valid);
    EXPECT_TRUE(readIconImages(iconHoldingPng(png, 48, 32)).valid);
    // 40 bytes keep the whole directory but only 18 bytes of the PNG, so the entry points past the
    // end.
    EXPECT_FALSE(readIconImages(iconHoldingPng(png, 48, 32).left(40)).valid);
    // A bare PNG starts with a nonzero byte where an icon has its zero word.
    EXPECT_FALSE(readIconImages(png).valid);
}

} // namespace
