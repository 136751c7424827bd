/*
 * Tests the conversions between TText, which holds one element per character, and two encodings.
 * They treat malformed input differently: the drill's UTF-16 conversion keeps lone surrogates, so
 * that the text comes back unchanged, while the UTF-8 codec of the test support puts U+FFFD in
 * their place.
 */
#include "drill/text.h"
#include "tests/support/utf8.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using drill::TText;

struct Utf16Case {
    const char* name;
    // Each case runs in both directions, so this must also be exactly what text converts back to.
    std::u16string utf16;
    TText text;
};

void PrintTo(const Utf16Case& c, std::ostream* out) {
    *out << c.name;
}

class Utf16Conversion : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16Conversion, MapsOneCharacterToOneElementAndBack) {
    EXPECT_EQ(drill::TextFromUtf16(GetParam().utf16), GetParam().text);
    EXPECT_EQ(drill::TextToUtf16(GetParam().text), GetParam().utf16);
}

// U+1F600 takes two UTF-16 units but one TText element. The surrogate cases are built from numbers
// because a literal cannot name a lone surrogate, and the NUL case because construction from a
// plain literal would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16Conversion,
    testing::Values(
        Utf16Case{"Empty", u"", U""}, Utf16Case{"Digits", u"10", U"10"},
        Utf16Case{"Cyrillic", u"Выход", U"Выход"},
        Utf16Case{"SurrogatePairIsOneCharacter", u"a\U0001F600", U"a\U0001F600"},
        Utf16Case{"LoneHighSurrogateIsKept", std::u16string{u'a', 0xD83D}, TText{U'a', 0xD83D}},
        Utf16Case{"LoneLowSurrogateIsKept", std::u16string{0xDE00, u'b'}, TText{0xDE00, U'b'}},
        Utf16Case{"ReversedPairStaysTwoUnits", std::u16string{0xDE00, 0xD83D},
                  TText{0xDE00, 0xD83D}},
        Utf16Case{"NulIsACharacter", std::u16string{u'1', 0, u'2'}, TText{U'1', 0, U'2'}}),
    [](const testing::TestParamInfo<Utf16Case>& info) { return info.param.name; });

// The UTF-8 codec the catalogue test and the fuzzers make their texts with.
struct Utf8Case {
    const char* name;
    std::string utf8;
    TText text;
};

void PrintTo(const Utf8Case& c, std::ostream* out) {
    *out << c.name;
}

class Utf8Decoding : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(test_support::TextFromUtf8(GetParam().utf8), GetParam().text);
}

// A cut-off sequence gets one U+FFFD as a whole: E2 82 before "z" gives one, and the "z" survives.
// C0 can never start a sequence, nor may A0 follow ED or 90 follow F4, so there each byte gets its
// own.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decoding,
    testing::Values(Utf8Case{"Ascii", "2 * 5", U"2 * 5"}, Utf8Case{"Cyrillic", "Назад", U"Назад"},
                    Utf8Case{"FourByteEmoji", "\xF0\x9F\x98\x80", U"\U0001F600"},
                    Utf8Case{"StrayContinuation", "a\x80z", U"a\uFFFDz"},
                    Utf8Case{"TruncatedSequence", "\xD0", U"\uFFFD"},
                    Utf8Case{"TruncatedThenAscii", "\xE2\x82z", U"\uFFFDz"},
                    Utf8Case{"OverlongSlash", "\xC0\xAF", U"\uFFFD\uFFFD"},
                    Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                    Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return info.param.name; });

TEST(Utf8Encoding, RoundTripsEveryScalarValueClass) {
    // Covers encoded lengths of one to four bytes, up to the highest code point.
    const TText text = U"a\u00E9\u0416\u20AC\U0001F600\U0010FFFF";
    EXPECT_EQ(test_support::TextFromUtf8(test_support::TextToUtf8(text)), text);
    // A surrogate does not round-trip: it is written as the three bytes of U+FFFD.
    EXPECT_EQ(test_support::TextToUtf8(TText{0xD800}), "\xEF\xBF\xBD");
}

} // namespace
