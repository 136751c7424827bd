#include "ui/media/pictures.h"

#include "ui/base/run_once.h"
#include "ui/media/picture_scaling.h"

#include <QCoreApplication>
#include <QImageReader>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

static void RegisterEmbeddedPictures() {
    Q_INIT_RESOURCE(pictures);
}

namespace ui {

namespace {

std::atomic<int> decodeCount = 0;

struct TDecodeBegun {
    QSize deviceSize;
    std::future<QImage> image;
};

// Decodes begun ahead, by path, until their result is asked for; and those begun at a size of
// no use, left to end on their own, since letting go of a future waits for its thread.
// Images must not outlive the application object, so whatever was never asked for goes with
// it (waiting for the thread then).
struct TDecodes {
    std::map<QString, TDecodeBegun> begun;
    std::vector<std::future<QImage>> unwanted;
};

TDecodes& Decodes() {
    static TDecodes decodes;
    RunOnce([] { qAddPostRoutine([] { Decodes() = TDecodes{}; }); });
    return decodes;
}

void LetEndUnwaited(std::future<QImage> decode) {
    auto& unwanted = Decodes().unwanted;
    std::erase_if(unwanted, [](const std::future<QImage>& other) {
        return other.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    unwanted.push_back(std::move(decode));
}

// Images must not outlive the application object, so the shared ones go with it.
std::map<QString, QImage>& SharedPictures() {
    static std::map<QString, QImage> pictures;
    RunOnce([] { qAddPostRoutine([] { SharedPictures().clear(); }); });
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

// The smallest size, no smaller than the target, that libjpeg produces by itself at one of
// its fast scales when Qt's reader asks for it, or nothing for the stored size. Anything else
// the reader would rescale on its own, smoothly, and its smooth scaling of a large picture
// spreads over a pool of threads. libjpeg has vector code for a half, a quarter and an eighth
// only: three eighths or three quarters of a picture decode slower than the next of those.
std::optional<QSize> ExactDecodeSize(QSize stored, QSize target) {
    if (stored.isEmpty() || target.isEmpty()) {
        return std::nullopt;
    }
    const int least = EighthsQtChooses(stored, target);
    for (const int eighths : {1, 2, 4}) {
        if (eighths < least) {
            continue;
        }
        const QSize size = EighthsSize(stored, eighths);
        if (EighthsQtChooses(stored, size) == eighths) {
            return size;
        }
    }
    return std::nullopt;
}

} // namespace

void EnsurePicturesRegistered() {
    RunOnce([] { RegisterEmbeddedPictures(); });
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

namespace {

QImage DecodeHere(const QString& path, QSize deviceSize) {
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

} // namespace

void StartDecodingPicture(const QString& path, QSize deviceSize) {
    EnsurePicturesRegistered();
    auto& begun = Decodes().begun;
    if (begun.contains(path)) {
        return;
    }
    try {
        begun.emplace(path, TDecodeBegun{deviceSize, std::async(std::launch::async, DecodeHere,
                                                                path, deviceSize)});
    } catch (const std::system_error&) {
        // No thread to be had: the picture is decoded when it is asked for, as without this.
    }
}

QImage DecodePicture(const QString& path, QSize deviceSize) {
    EnsurePicturesRegistered();
    // A decode begun at another size (the window went to a screen of another pixel ratio) is
    // of no use: it is left to end on its own while the picture is decoded here at its size.
    auto& begun = Decodes().begun;
    if (const auto found = begun.find(path); found != begun.end()) {
        TDecodeBegun taken = std::move(found->second);
        begun.erase(found);
        if (taken.deviceSize == deviceSize) {
            return taken.image.get();
        }
        LetEndUnwaited(std::move(taken.image));
    }
    return DecodeHere(path, deviceSize);
}

QSize DevicePixelSize(QSize size, qreal devicePixelRatio) {
    return (QSizeF(size) * devicePixelRatio).toSize();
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
