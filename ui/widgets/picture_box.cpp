#include "ui/widgets/picture_box.h"

#include "ui/media/picture_scaling.h"
#include "ui/media/pictures.h"

#include <QPaintEvent>
#include <QPainter>

namespace ui {

TPictureBox::TPictureBox(TPictureSource source, QWidget* parent)
    : QWidget(parent), source_(std::move(source)) {}

void TPictureBox::DecodeAhead(const TPictureSource& source, QSize boxSize, qreal ratio) {
    if (!source.sharedDecodeSize) {
        StartDecodingPicture(source.path, DevicePixelSize(boxSize, ratio));
    }
}

void TPictureBox::LoadNow() {
    if (loaded_) {
        return;
    }
    loaded_ = true;
    const qreal ratio = devicePixelRatioF();
    const QSize deviceSize = DevicePixelSize(size(), ratio);
    QImage image;
    if (source_.sharedDecodeSize) {
        const QImage& shared =
            SharedPicture(source_.path, DevicePixelSize(*source_.sharedDecodeSize, ratio));
        image = ScalePicture(shared, deviceSize);
    } else {
        image = DecodePicture(source_.path, deviceSize);
    }
    picture_ = QPixmap::fromImage(std::move(image));
    picture_.setDevicePixelRatio(ratio);
}

void TPictureBox::paintEvent(QPaintEvent* event) {
    LoadNow();
    if (picture_.isNull()) {
        return;
    }
    // The picture is kept at the box's device size, so drawing it is a copy. Qt copies only
    // within a rectangular clip; the region left between the controls on top would send it
    // down its general path, which splits tall drawings over a pool of threads.
    QPainter painter(this);
    for (const QRect& part : event->region()) {
        painter.setClipRect(part);
        painter.drawPixmap(rect(), picture_);
    }
}

} // namespace ui
