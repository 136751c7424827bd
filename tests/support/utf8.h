#pragma once

// UTF-8 for the tests and the fuzzers, which write the drill's texts as UTF-8 literals or
// make them from raw bytes; the program itself meets texts only as Qt's UTF-16.

#include "drill/text.h"

#include <string>
#include <string_view>

namespace test_support {

namespace utf8_detail {

constexpr char32_t ReplacementCharacter = 0xFFFD;

inline bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace utf8_detail

// Malformed UTF-8 becomes U+FFFD, one per maximal invalid subsequence.
inline drill::TText TextFromUtf8(std::string_view utf8) {
    drill::TText text;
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
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        if (length == 0) {
            text.push_back(utf8_detail::ReplacementCharacter);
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
            const bool inRange =
                taken == 1 ? (byte >= low && byte <= high) : utf8_detail::IsContinuation(byte);
            if (!inRange) {
                complete = false;
                break;
            }
            value = (value << 6) | (byte & 0x3F);
        }
        text.push_back(complete ? value : utf8_detail::ReplacementCharacter);
        i += taken;
    }
    return text;
}

// Lone surrogates and values beyond Unicode become U+FFFD.
inline std::string TextToUtf8(drill::TTextView text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (char32_t c : text) {
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            c = utf8_detail::ReplacementCharacter;
        }
        if (c < 0x80) {
            utf8.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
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

} // namespace test_support
