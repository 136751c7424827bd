#pragma once

// Loading the page pictures. Every decode goes through here, at the size it will be shown,
// so a large background never sits in memory at its stored size, and is counted, so that
// tests can see that nothing is decoded twice.

#include <QImage>
#include <QSize>
#include <QString>

namespace ui {

// Makes the embedded pictures and the icon readable; once per process, whoever asks first.
void EnsurePicturesRegistered();

// The embedded pictures, as resource paths.
QString BackgroundPicturePath(int pagePosition);
QString SuccessPicturePath();
QString FailurePicturePath();

// Decodes a JPEG (or any image Qt reads) to exactly this size in device pixels, stretching
// it: libjpeg shrinks it by a half, a quarter or an eighth where that stays not below the
// target, and ScalePicture does the rest. A missing or broken file gives a null image.
QImage DecodePicture(const QString& path, QSize deviceSize);

// Starts decoding a picture at this size on a thread of its own; the next DecodePicture of the
// same path takes the result at that size (waiting for it if need be), or decodes anew at
// another.
void StartDecodingPicture(const QString& path, QSize deviceSize);

// The size in device pixels of a box of this size at this device pixel ratio.
QSize DevicePixelSize(QSize size, qreal devicePixelRatio);

// One decode per path for the whole process, made at the size given the first time it is
// asked for; later callers scale their own copies from it.
const QImage& SharedPicture(const QString& path, QSize deviceSize);

// How many decodes the process has done so far.
int PictureDecodeCount();

} // namespace ui
