#pragma once

// Turns fuzzer bytes into drill texts the way texts reach the drill from the window layer:
// either as UTF-8 (valid or not) or as raw UTF-16 code units, lone surrogates included.

#include "drill/text.h"
#include "tests/support/utf8.h"

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

inline drill::TText ConsumeText(FuzzedDataProvider& data, std::size_t maxBytes) {
    const bool asUtf16 = data.ConsumeBool();
    const std::string bytes = data.ConsumeRandomLengthString(maxBytes);
    if (!asUtf16) {
        return test_support::TextFromUtf8(bytes);
    }
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    drill::TText text = drill::TextFromUtf16(units);
    // What the window layer hands back to Qt must be exactly what it took.
    if (drill::TextToUtf16(text) != units) {
        std::abort();
    }
    return text;
}
