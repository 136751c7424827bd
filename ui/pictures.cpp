#include "ui/pictures.h"

#include <QCoreApplication>
#include <QImageReader>
#include <map>

static void RegisterEmbeddedPictures() {
    Q_INIT_RESOURCE(pictures);
}

namespace ui {

namespace {

int decodeCount = 0;

void EnsureResourcesRegistered() {
    static const bool registered = [] {
        RegisterEmbeddedPictures();
        return true;
    }();
    static_cast<void>(registered);
}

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

} // namespace

QString BackgroundPicturePath(int pagePosition) {
    return QStringLiteral(":/pictures/background%1.jpg").arg(pagePosition + 1);
}

QString SuccessPicturePath() {
    return QStringLiteral(":/pictures/success.jpg");
}

QString FailurePicturePath() {
    return QStringLiteral(":/pictures/failure.jpg");
}

QImage DecodePicture(const QString& path, QSize deviceSize) {
    EnsureResourcesRegistered();
    ++decodeCount;
    QImageReader reader(path);
    if (deviceSize.isValid() && !deviceSize.isEmpty()) {
        reader.setScaledSize(deviceSize);
    }
    return reader.read();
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
