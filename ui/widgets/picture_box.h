#pragma once

// A box that shows one picture stretched to fill it exactly, each direction on its own.
// The picture is decoded the first time the box is painted, at the box's size in device
// pixels, and kept: repainting, hiding and showing never decode again.

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <optional>

namespace ui {

struct TPictureSource {
    QString path;
    // Set for a picture shared by many boxes: it is decoded once for all of them at this size
    // (in device-independent pixels), and each box scales its own copy from that.
    std::optional<QSize> sharedDecodeSize;
};

class TPictureBox : public QWidget {
    Q_OBJECT

public:
    TPictureBox(TPictureSource source, QWidget* parent);

    // Begins decoding, on a thread of its own, the picture a box of this source and size will
    // take when it loads at this pixel ratio, so that LoadNow finds it done. A picture shared
    // by many boxes is decoded where it is first asked for, as before.
    static void DecodeAhead(const TPictureSource& source, QSize boxSize, qreal ratio);

    // Takes the picture now rather than at the first paint; nothing if it has been taken.
    void LoadNow();

    // Whether the picture has been taken already (it is, at the latest, on the first paint).
    bool HasLoaded() const { return loaded_; }

    // The size the picture is kept at, in device pixels; empty until it is taken.
    QSize PictureDeviceSize() const { return picture_.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPictureSource source_;
    QPixmap picture_;
    bool loaded_ = false;
};

} // namespace ui
