#pragma once

#include <QImage>
#include <QSize>

namespace ui {

// A smooth stretch to exactly this size, computed on the calling thread (Qt's own smooth
// scaling hands large pictures to a pool of threads). Shrinking weighs every source pixel
// with a tent as wide as the scale; growing is bilinear. Flat colour stays exactly flat.
QImage ScalePicture(const QImage& picture, QSize size);

} // namespace ui
