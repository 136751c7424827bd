#include "ui/startup/qt_translation.h"

#include "ui/base/run_once.h"

#include <QCoreApplication>
#include <QString>

static void RegisterEmbeddedTranslation() {
    Q_INIT_RESOURCE(qt_translation);
}

namespace ui {

TQtRussianTexts::TQtRussianTexts() {
    RunOnce([] { RegisterEmbeddedTranslation(); });
    // Stored uncompressed, the translation is used where it lies in the program, not copied.
    if (translator_.load(QStringLiteral(":/translations/qtbase_ru.qm"))) {
        QCoreApplication::installTranslator(&translator_);
    }
}

} // namespace ui
