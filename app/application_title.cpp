/*
 * Takes the last section of the path, then its text before the first dot.
 */
#include "app/application_title.h"

#include <QDir>

namespace app {

QString ApplicationTitleFromProgramPath(const QString& programPath) {
    const QString fileName = QDir::fromNativeSeparators(programPath).section(QLatin1Char('/'), -1);
    const QString stem = fileName.section(QLatin1Char('.'), 0, 0);
    // A name such as ".run" has nothing before its dot; first(1) below needs at least one
    // character.
    if (stem.isEmpty()) {
        return stem;
    }
    const qsizetype firstLength =
        (stem.size() > 1 && stem.at(0).isHighSurrogate() && stem.at(1).isLowSurrogate()) ? 2 : 1;
    return stem.first(firstLength) + stem.sliced(firstLength).toLower();
}

} // namespace app
