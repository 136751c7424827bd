#pragma once

// The drill's texts and Qt's strings meet only here; both directions are lossless.

#include "drill/text.h"

#include <QString>

namespace ui {

inline QString ToQString(drill::TTextView text) {
    const std::u16string utf16 = drill::TextToUtf16(text);
    return QString(reinterpret_cast<const QChar*>(utf16.data()),
                   static_cast<qsizetype>(utf16.size()));
}

inline drill::TText FromQString(const QString& text) {
    return drill::TextFromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                    static_cast<std::size_t>(text.size())));
}

} // namespace ui
