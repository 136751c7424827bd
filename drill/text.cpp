/*
 * Converts drill texts to and from UTF-16 and UTF-8, building a new string in one pass and keeping
 * no state between calls. The UTF-16 pair carries unpaired surrogates through, but the UTF-8 pair
 * puts U+FFFD in place of what is malformed or has no encoding, so a trip through UTF-8 can change
 * a text.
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
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

TText TextFromUtf16(std::u16string_view utf16) {
    TText text;
    text.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char32_t unit = utf16[i];
        // The bound is checked before the next unit is read, so a high surrogate at the very end
        // is kept alone by the else branch.
        if (IsHighSurrogate(unit) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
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
            utf16.push_back(static_cast<char16_t>(ReplacementCharacter));
        } else {
            // A lone surrogate also passes here; the cast loses nothing because c is at most
            // 0xFFFF.
            utf16.push_back(static_cast<char16_t>(c));
        }
    }
    return utf16;
}

TText TextFromUtf8(std::string_view utf8) {
    TText text;
    text.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            text.push_back(lead);
            ++i;
            continue;
        }
        // Allowed ranges of the second byte follow the Unicode table of well-formed UTF-8.
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        char32_t value = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
            // E0 followed by 80 to 9F would be an overlong form of a value below 0x800, and ED
            // followed by A0 to BF would encode a surrogate.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
            // F0 followed by 80 to 8F would be overlong, and F4 followed by 90 or more would
            // exceed 0x10FFFF.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        // Stray continuation bytes, C0, C1 and F5 to FF get here with no length and are replaced
        // one by one.
        if (length == 0) {
            text.push_back(ReplacementCharacter);
            ++i;
            continue;
        }
        std::size_t taken = 1;
        bool complete = true;
        for (; taken < length; ++taken) {
            if (i + taken >= utf8.size()) {
                complete = false;
                break;
            }
            const auto byte = static_cast<unsigned char>(utf8[i + taken]);
            const bool inRange = taken == 1 ? (byte >= low && byte <= high) : IsContinuation(byte);
            if (!inRange) {
                complete = false;
                break;
            }
            // Each step appends six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            value = (value << 6) | (byte & 0x3F);
        }
        text.push_back(complete ? value : ReplacementCharacter);
        // The byte that broke a sequence is not counted in taken, so it is read again as a lead:
        // E2 82 41 gives U+FFFD and then A.
        i += taken;
    }
    return text;
}

std::string TextToUtf8(TTextView text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (char32_t c : text) {
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            c = ReplacementCharacter;
        }
        if (c < 0x80) {
            utf8.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // The letter U+041F becomes D0 9F.
            utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            utf8.push_back(static_cast<char>(0xF0 | (c >> 18)));
            utf8.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return utf8;
}

} // namespace drill
