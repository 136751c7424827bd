#pragma once

// Texts of the drill are sequences of Unicode code points, so that one element is one
// character: a Cyrillic letter or a pasted emoji is never split by comparison or rotation.
// The conversions from UTF-16 and back are exact inverses for every sequence of UTF-16 code
// units, including lone surrogates, which are kept as single elements rather than replaced.

#include <string>
#include <string_view>

namespace drill {

using TText = std::u32string;
using TTextView = std::u32string_view;

TText TextFromUtf16(std::u16string_view utf16);
std::u16string TextToUtf16(TTextView text);

} // namespace drill
