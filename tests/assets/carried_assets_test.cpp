/*
 * Checks the stored JPEG pictures and the PNG icon through Qt's decoder, and the JPEGs through
 * their raw header bytes as well. An entry of kPictures gives both the file to open and the size
 * to expect; one parameterised test decodes the image, another passes the bytes to readJpegFrame
 * and examines the segments it lists. The same reader is then run on JPEGs written in memory with
 * a known coding and on broken input, so a reader that misreports fails here too.
 */
#include "asset_table.h"
#include "jpeg_markers.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QSet>
#include <QString>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace {

// ASSETS_DIR has to expand to a quoted string literal, because it is joined to the rest of the
// path at compile time.
QString picturePath(const Picture& picture) {
    return QStringLiteral(ASSETS_DIR "/pictures/%1.jpg").arg(QString::fromUtf8(picture.name));
}

// A file that cannot be opened and an empty one both give an empty array, so callers must check
// the result before using it.
QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// The span borrows the array's memory, so data must live until the call returns; the JpegFrame
// owns its values and may outlive it. The cast matters because char may be signed, and 0xFF would
// then not compare equal to a marker byte.
JpegFrame frameOf(const QByteArray& data) {
    return readJpegFrame(std::span(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                   static_cast<std::size_t>(data.size())));
}

class CarriedPicture : public ::testing::TestWithParam<Picture> {};

TEST_P(CarriedPicture, DecodesAtItsStoredSizeInColour) {
    const Picture& picture = GetParam();
    const QImage image(picturePath(picture));
    ASSERT_FALSE(image.isNull()) << picturePath(picture).toStdString() << " does not decode";
    EXPECT_EQ(image.width(), picture.width);
    EXPECT_EQ(image.height(), picture.height);
    EXPECT_FALSE(image.isGrayscale());

    // A failed render leaves a flat or washed-out picture that still decodes; the artwork is
    // bright, so a good share of it must be clearly coloured.
    const QImage small = image.scaled(120, 80, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int colourful = 0;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            if (QColor(small.pixel(x, y)).hsvSaturation() > 80) {
                ++colourful;
            }
        }
    }
    // The fixed sample size gives each picture the same threshold: of 120 * 80 = 9600 pixels, more
    // than 2400 must have a saturation above 80 on Qt's scale of 0 to 255.
    EXPECT_GT(colourful, small.width() * small.height() / 4)
        << "only " << colourful << " of " << small.width() * small.height()
        << " sample pixels are saturated";
}

TEST_P(CarriedPicture, IsBaselineEightBitThreeComponentWithoutMetadata) {
    const Picture& picture = GetParam();
    const QByteArray data = readAll(picturePath(picture));
    ASSERT_FALSE(data.isEmpty()) << picturePath(picture).toStdString() << " is missing or empty";
    const JpegFrame frame = frameOf(data);
    ASSERT_TRUE(frame.valid) << frame.error;
    // The braces build a vector with the single element 0xC0, where parentheses would build 192
    // zeros. Comparing whole lists also rejects a second frame header.
    ASSERT_EQ(frame.frameMarkers, std::vector<std::uint8_t>{0xC0})
        << "expected exactly one SOF0 (baseline) frame header";
    EXPECT_EQ(frame.precision, 8);
    EXPECT_EQ(frame.components, 3);
    EXPECT_EQ(frame.width, picture.width);
    EXPECT_EQ(frame.height, picture.height);
    // Only the JFIF header may precede the tables: Exif, XMP or comments carry dates and tool
    // names that would make every re-render differ.
    for (const std::uint8_t marker : frame.otherMarkers) {
        // These are DQT, DHT and DRI; 0xE0 below is APP0, the segment that carries the JFIF
        // header.
        const bool table = marker == 0xDB || marker == 0xC4 || marker == 0xDD;
        EXPECT_TRUE(table || marker == 0xE0)
            << "unexpected marker 0xFF" << std::hex << static_cast<int>(marker);
    }
}

// The picture's name becomes part of the test name, so it must be unique and hold nothing but
// letters, digits and underscores, or GoogleTest refuses to register it.
INSTANTIATE_TEST_SUITE_P(Pictures, CarriedPicture, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CarriedPictures, TogetherStayUnderOneAndAHalfMegabytes) {
    qint64 total = 0;
    for (const Picture& picture : kPictures) {
        const QFile file(picturePath(picture));
        // A missing file has size 0 and would make the total look smaller, so it has to stop the
        // test.
        ASSERT_TRUE(file.exists()) << picturePath(picture).toStdString();
        total += file.size();
    }
    EXPECT_LT(total, 1'500'000);
}

// The marker reader is what tells baseline from progressive and colour from grey above, so it
// must see those faults in files that really have them.
struct WrittenJpeg {
    const char* label;
    bool progressive;
    QImage::Format format;
    std::uint8_t expectedFrame;
    int expectedComponents;
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of a dump of the
// struct's bytes.
void PrintTo(const WrittenJpeg& c, std::ostream* out) {
    *out << c.label;
}

class MarkerReader : public ::testing::TestWithParam<WrittenJpeg> {};

TEST_P(MarkerReader, ReportsTheFrameTypeAndComponentsThatWereWritten) {
    const WrittenJpeg& c = GetParam();
    // Width and height differ so that a reader that swaps them is caught.
    QImage image(64, 48, c.format);
    image.fill(Qt::darkCyan);
    QByteArray data;
    // The buffer writes straight into data, which therefore holds the whole file once the writer
    // has finished.
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(c.progressive);
    ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();

    const JpegFrame frame = frameOf(data);
    ASSERT_TRUE(frame.valid) << frame.error;
    EXPECT_EQ(frame.frameMarkers, std::vector<std::uint8_t>{c.expectedFrame});
    EXPECT_EQ(frame.components, c.expectedComponents);
    EXPECT_EQ(frame.width, 64);
    EXPECT_EQ(frame.height, 48);
}

INSTANTIATE_TEST_SUITE_P(
    Written, MarkerReader,
    ::testing::Values(WrittenJpeg{"baseline_colour", false, QImage::Format_RGB32, 0xC0, 3},
                      WrittenJpeg{"progressive_colour", true, QImage::Format_RGB32, 0xC2, 3},
                      WrittenJpeg{"baseline_grey", false, QImage::Format_Grayscale8, 0xC0, 1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(MarkerReader, RejectsDataThatIsNotAJpegOrIsCutShort) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "jpeg"));

    EXPECT_FALSE(frameOf(QByteArray("\x89PNG\r\n\x1a\n", 8)).valid);
    // The cut falls inside an early segment, whose stated length then reaches past the 30 bytes.
    // The full data is checked next to show that the cut, not the file, causes the rejection.
    EXPECT_FALSE(frameOf(data.left(30)).valid);
    EXPECT_TRUE(frameOf(data).valid);
}

TEST(Icon, IsThirtyTwoPixelsSquareInAtMostSixteenColours) {
    const QString path = QStringLiteral(ASSETS_DIR "/icon/icon32.png");
    const QByteArray data = readAll(path);
    ASSERT_TRUE(data.startsWith("\x89PNG\r\n\x1a\n")) << path.toStdString() << " is not a PNG";
    const QImage image = QImage::fromData(data, "png");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 32);
    EXPECT_EQ(image.height(), 32);

    // Every alpha variant counts as its own colour.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // A set keeps one entry per distinct pixel value, so its size is the number of colours in use.
    QSet<QRgb> colours;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            colours.insert(argb.pixel(x, y));
        }
    }
    EXPECT_LE(colours.size(), 16);
    EXPECT_GE(colours.size(), 3) << "the icon has lost its drawing";
}

} // namespace
