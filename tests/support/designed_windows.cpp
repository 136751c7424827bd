/*
 * Turns the JSON file whose path is compiled in as DRILL_DESIGNED_WINDOWS into an array of
 * rectangles and hands them out by catalogue position. The file is parsed once, on the first
 * lookup, and the result serves later calls.
 */
#include "tests/support/designed_windows.h"

#include "drill/catalogue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>
#include <array>

namespace test_support {
namespace {

std::array<QRect, drill::PageCount> ReadDesignedRectangles() {
    QFile file(QStringLiteral(DRILL_DESIGNED_WINDOWS));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", DRILL_DESIGNED_WINDOWS);
    }
    // Text that is not valid JSON gives an empty object here, so it ends at the size check for
    // Form1 below.
    const QJsonObject outer = QJsonDocument::fromJson(file.readAll()).object()["outer"].toObject();
    std::array<QRect, drill::PageCount> rectangles;
    for (std::size_t position = 0; position < drill::PageCount; ++position) {
        const QString page = QStringLiteral("Form%1").arg(position + 1);
        const QJsonArray values = outer[page].toArray();
        if (values.size() != 4) {
            qFatal("%s has no outer rectangle for %s", DRILL_DESIGNED_WINDOWS, qPrintable(page));
        }
        // The four numbers are left, top, width and height, the order QRect takes.
        rectangles[position] =
            QRect(values[0].toInt(), values[1].toInt(), values[2].toInt(), values[3].toInt());
    }
    return rectangles;
}

} // namespace

QRect DesignedOuterRectangle(int position) {
    // Initialised before the range check, so an unreadable file is reported ahead of a bad
    // position.
    static const std::array<QRect, drill::PageCount> rectangles = ReadDesignedRectangles();
    if (position < 0 || position >= static_cast<int>(drill::PageCount)) {
        qFatal("no page at position %d", position);
    }
    return rectangles[static_cast<std::size_t>(position)];
}

} // namespace test_support
