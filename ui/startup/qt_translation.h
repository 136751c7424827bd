#pragma once

// Qt's own texts in Russian, whatever the system's language: the edit boxes' standard menu,
// the scroll bars' menu, the names of keys, the names of actions that screen readers are
// given. The program speaks only Russian, so its Qt does too. The translation is Qt's own,
// built into the program, so loading it reads no file.

#include <QTranslator>

namespace ui {

class TQtRussianTexts {
public:
    // Qt's texts are Russian for as long as this lives; the application object must exist.
    // Made before any window, so that no window is built in English and then translated.
    TQtRussianTexts();
    TQtRussianTexts(const TQtRussianTexts&) = delete;
    TQtRussianTexts& operator=(const TQtRussianTexts&) = delete;

private:
    // Leaves the application's translators as it goes.
    QTranslator translator_;
};

} // namespace ui
