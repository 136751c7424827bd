#include "ui/pictures.h"

#include <QCoreApplication>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

static void RegisterEmbeddedPictures() {
    Q_INIT_RESOURCE(pictures);
}

namespace ui {

namespace {

int decodeCount = 0;

// Images must not outlive the application object, so the shared ones go with it.
std::map<QString, QImage>& SharedPictures() {
    static std::map<QString, QImage> pictures;
    static const bool registered = [] {
        qAddPostRoutine([] { SharedPictures().clear(); });
        return true;
    }();
    static_cast<void>(registered);
    return pictures;
}

int CeilDiv(int value, int divisor) {
    return (value + divisor - 1) / divisor;
}

// The size libjpeg decodes a picture of this stored size at, scaled by eighths/8.
QSize EighthsSize(QSize stored, int eighths) {
    return {CeilDiv(stored.width() * eighths, 8), CeilDiv(stored.height() * eighths, 8)};
}

// The eighths Qt's JPEG reader asks libjpeg for when a picture is requested at this size.
int EighthsQtChooses(QSize stored, QSize requested) {
    const double factor = std::min(double(stored.width()) / requested.width(),
                                   double(stored.height()) / requested.height());
    return std::clamp(static_cast<int>(std::ceil(8 / factor)), 1, 8);
}

// The smallest size, no smaller than the target, that libjpeg produces by itself when Qt's
// reader asks for it; anything else the reader would rescale on its own, smoothly, and its
// smooth scaling of a large picture spreads over a pool of threads.
std::optional<QSize> ExactDecodeSize(QSize stored, QSize target) {
    if (stored.isEmpty() || target.isEmpty()) {
        return std::nullopt;
    }
    for (int eighths = EighthsQtChooses(stored, target); eighths < 8; ++eighths) {
        const QSize size = EighthsSize(stored, eighths);
        if (EighthsQtChooses(stored, size) == eighths) {
            return size;
        }
    }
    return std::nullopt;
}

// For one output coordinate: the first source pixel it reads and the weights, in 1/65536.
struct TTaps {
    int first = 0;
    std::vector<int> weights;
};

// A tent filter as wide as the scale when shrinking (so every source pixel counts) and one
// source pixel wide when growing (bilinear).
std::vector<TTaps> TentTaps(int sourceLength, int targetLength) {
    const double scale = double(sourceLength) / targetLength;
    const double radius = std::max(1.0, scale);
    std::vector<TTaps> taps(static_cast<std::size_t>(targetLength));
    std::vector<double> raw;
    for (int target = 0; target < targetLength; ++target) {
        const double centre = (target + 0.5) * scale - 0.5;
        const int first = std::max(0, static_cast<int>(std::floor(centre - radius)) + 1);
        const int last =
            std::min(sourceLength - 1, static_cast<int>(std::ceil(centre + radius)) - 1);
        raw.clear();
        double sum = 0;
        for (int source = first; source <= last; ++source) {
            const double weight = std::max(0.0, 1 - std::abs(source - centre) / radius);
            raw.push_back(weight);
            sum += weight;
        }
        auto& tap = taps[static_cast<std::size_t>(target)];
        tap.first = first;
        if (sum <= 0) {
            tap.first = std::clamp(static_cast<int>(std::lround(centre)), 0, sourceLength - 1);
            tap.weights = {65536};
            continue;
        }
        // Rounded so that the weights add up to exactly one: flat colour stays flat.
        int given = 0;
        double running = 0;
        for (const double weight : raw) {
            running += weight;
            const int upTo = static_cast<int>(std::lround(running / sum * 65536));
            tap.weights.push_back(upTo - given);
            given = upTo;
        }
    }
    return taps;
}

} // namespace

void EnsurePicturesRegistered() {
    static const bool registered = [] {
        RegisterEmbeddedPictures();
        return true;
    }();
    static_cast<void>(registered);
}

QString BackgroundPicturePath(int pagePosition) {
    return QStringLiteral(":/pictures/background%1.jpg").arg(pagePosition + 1);
}

QString SuccessPicturePath() {
    return QStringLiteral(":/pictures/success.jpg");
}

QString FailurePicturePath() {
    return QStringLiteral(":/pictures/failure.jpg");
}

QImage ScalePicture(const QImage& picture, QSize size) {
    if (picture.isNull() || size.isEmpty() || picture.size() == size) {
        return picture;
    }
    const QImage source = picture.convertToFormat(
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const std::vector<TTaps> across = TentTaps(source.width(), size.width());
    const std::vector<TTaps> down = TentTaps(source.height(), size.height());

    // Across first, into sixteen bits a channel, so the second pass loses nothing visible.
    const auto width = static_cast<std::size_t>(size.width());
    std::vector<std::uint64_t> rows(width * static_cast<std::size_t>(source.height()));
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (std::size_t x = 0; x < width; ++x) {
            const TTaps& taps = across[x];
            std::uint32_t sums[4] = {0, 0, 0, 0};
            for (std::size_t i = 0; i < taps.weights.size(); ++i) {
                const QRgb pixel = line[static_cast<std::size_t>(taps.first) + i];
                const auto weight = static_cast<std::uint32_t>(taps.weights[i]);
                for (int c = 0; c < 4; ++c) {
                    sums[c] += ((pixel >> (8 * c)) & 0xff) * weight;
                }
            }
            std::uint64_t packed = 0;
            for (int c = 0; c < 4; ++c) {
                packed |= std::uint64_t((sums[c] + 128) >> 8) << (16 * c);
            }
            rows[static_cast<std::size_t>(y) * width + x] = packed;
        }
    }

    QImage scaled(size, source.format());
    for (int y = 0; y < size.height(); ++y) {
        const TTaps& taps = down[static_cast<std::size_t>(y)];
        auto* line = reinterpret_cast<QRgb*>(scaled.scanLine(y));
        for (std::size_t x = 0; x < width; ++x) {
            std::uint64_t sums[4] = {0, 0, 0, 0};
            for (std::size_t i = 0; i < taps.weights.size(); ++i) {
                const std::uint64_t packed =
                    rows[(static_cast<std::size_t>(taps.first) + i) * width + x];
                const auto weight = static_cast<std::uint64_t>(taps.weights[i]);
                for (int c = 0; c < 4; ++c) {
                    sums[c] += ((packed >> (16 * c)) & 0xffff) * weight;
                }
            }
            QRgb pixel = 0;
            for (int c = 0; c < 4; ++c) {
                const auto channel = std::min<std::uint64_t>(255, (sums[c] + (1u << 23)) >> 24);
                pixel |= static_cast<QRgb>(channel) << (8 * c);
            }
            line[x] = pixel;
        }
    }
    return scaled;
}

QImage DecodePicture(const QString& path, QSize deviceSize) {
    EnsurePicturesRegistered();
    ++decodeCount;
    QImageReader reader(path);
    const bool scaling = deviceSize.isValid() && !deviceSize.isEmpty();
    if (scaling) {
        if (const auto exact = ExactDecodeSize(reader.size(), deviceSize)) {
            reader.setScaledSize(*exact);
        }
    }
    const QImage decoded = reader.read();
    return scaling ? ScalePicture(decoded, deviceSize) : decoded;
}

const QImage& SharedPicture(const QString& path, QSize deviceSize) {
    auto& pictures = SharedPictures();
    auto found = pictures.find(path);
    if (found == pictures.end()) {
        found = pictures.emplace(path, DecodePicture(path, deviceSize)).first;
    }
    return found->second;
}

int PictureDecodeCount() {
    return decodeCount;
}

} // namespace ui
