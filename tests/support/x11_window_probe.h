#pragma once

// What the X server and the window manager say about a window, asked through their own tools
// (xwininfo, xprop) rather than Qt, so that tests of window placement have an outside judge.

#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QWidget>
#include <optional>

namespace test_support {

inline QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(5000) ? QString::fromLocal8Bit(process.readAllStandardOutput())
                                         : QString();
}

// The outer rectangle: the client window's place on the screen (xwininfo) grown by the frame
// the window manager drew around it (xprop); empty until the window manager has framed it.
inline QRect FrameOnScreen(WId window) {
    const QString id = QString::number(window);
    const QString client = Run("xwininfo", {"-id", id});
    const auto field = [&](const char* label) {
        return QRegularExpression(QString("%1:\\s+(-?\\d+)").arg(label))
            .match(client)
            .captured(1)
            .toInt();
    };
    const QRegularExpressionMatch extents =
        QRegularExpression("= (\\d+), (\\d+), (\\d+), (\\d+)")
            .match(Run("xprop", {"-id", id, "_NET_FRAME_EXTENTS"}));
    if (!extents.hasMatch()) {
        return {};
    }
    const QRect inner(field("Absolute upper-left X"), field("Absolute upper-left Y"),
                      field("Width"), field("Height"));
    return inner.marginsAdded(QMargins(extents.captured(1).toInt(), extents.captured(3).toInt(),
                                       extents.captured(2).toInt(), extents.captured(4).toInt()));
}

// The first desktop's work area as the window manager publishes it (_NET_WORKAREA).
inline std::optional<QRect> WorkArea() {
    const QRegularExpressionMatch area = QRegularExpression("= (\\d+), (\\d+), (\\d+), (\\d+)")
                                             .match(Run("xprop", {"-root", "_NET_WORKAREA"}));
    if (!area.hasMatch()) {
        return std::nullopt;
    }
    return QRect(area.captured(1).toInt(), area.captured(2).toInt(), area.captured(3).toInt(),
                 area.captured(4).toInt());
}

} // namespace test_support
