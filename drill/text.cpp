/*
 * Decodes UTF-16 into code points and encodes them back, joining matched surrogates into one
 * element and passing a lone one through unchanged in both directions.
 */
#include "drill/text.h"

namespace drill {
namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

TText TextFromUtf16(std::u16string_view utf16) {
    TText text;
    text.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char32_t unit = utf16[i];
        if (IsHighSurrogate(unit) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            text.push_back(0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else {
            text.push_back(unit);
        }
    }
    return text;
}

std::u16string TextToUtf16(TTextView text) {
    std::u16string utf16;
    utf16.reserve(text.size());
    for (const char32_t c : text) {
        if (c >= 0x10000 && c <= 0x10FFFF) {
            utf16.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            utf16.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else if (c > 0x10FFFF) {
            // No surrogate pair can express such a value, and TextFromUtf16 never yields one: its
            // largest result is 0x10FFFF.
            utf16.push_back(static_cast<char16_t>(ReplacementCharacter));
        } else {
            utf16.push_back(static_cast<char16_t>(c));
        }
    }
    return utf16;
}

} // namespace drill
