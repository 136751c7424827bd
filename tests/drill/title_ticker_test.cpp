/*
 * Checks that RotateTitle moves one leading character to the end, and that repeating it brings a
 * text back after exactly as many steps as it has characters. Fixed cases cover a single step;
 * loops then turn a sample word and the title of each catalogue page through a full cycle. The
 * last test pins the ticker period.
 */
#include "drill/catalogue.h"
#include "drill/text.h"
#include "drill/title_ticker.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using drill::RotateTitle;
using drill::TText;

struct RotateCase {
    const char* name;
    TText text;
    TText once;
};

void PrintTo(const RotateCase& c, std::ostream* out) {
    *out << c.name;
}

class RotateOnce : public testing::TestWithParam<RotateCase> {};

TEST_P(RotateOnce, MovesTheFirstCharacterToTheEnd) {
    EXPECT_EQ(RotateTitle(GetParam().text), GetParam().once);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RotateOnce,
    testing::Values(RotateCase{"EmptyStaysEmpty", U"", U""},
                    RotateCase{"OneCharacterStays", U"Т", U"Т"},
                    RotateCase{"TwoCharactersSwap", U"ab", U"ba"},
                    RotateCase{"CyrillicLetterMovesWhole", U"Таблица", U"аблицаТ"},
                    RotateCase{"LeadingSpaceMovesToTheEnd", U" Та", U"Та "},
                    RotateCase{"EmojiMovesWhole", U"\U0001F600ab", U"ab\U0001F600"},
                    RotateCase{"LoneSurrogateMovesWhole", TText{0xD83D, U'x'},
                               TText{U'x', 0xD83D}}),
    [](const testing::TestParamInfo<RotateCase>& info) { return info.param.name; });

// The text is taken by value, so the caller's copy stays as it was; zero times returns it
// unchanged.
TText RotateTimes(TText text, std::size_t times) {
    for (std::size_t i = 0; i < times; ++i) {
        text = RotateTitle(text);
    }
    return text;
}

TEST(Rotate, WordComesBackAfterAsManyStepsAsItHasLetters) {
    const TText word = U"Таблица";
    // Steps 1 to 6 must all differ from the word. Without this loop, a rotation that did nothing
    // would pass the final check.
    for (std::size_t step = 1; step < word.size(); ++step) {
        EXPECT_NE(RotateTimes(word, step), word) << "step " << step;
    }
    EXPECT_EQ(RotateTimes(word, 7), word);
}

TEST(Rotate, EveryPageTitleCyclesOverItsLength) {
    // Title lengths in catalogue order. The loop indexes this array up to PageCount, so a new page
    // needs an entry here.
    const std::size_t cycles[] = {54, 17, 17, 18, 17, 18, 17, 17};
    for (std::size_t i = 0; i < drill::PageCount; ++i) {
        const TText title(drill::DrillCatalogue()[i].title);
        SCOPED_TRACE(drill::DrillCatalogue()[i].name);
        EXPECT_EQ(title.size(), cycles[i]);
        TText text = title;
        for (std::size_t step = 1; step <= cycles[i]; ++step) {
            text = RotateTitle(text);
            EXPECT_EQ(text.size(), title.size());
            // Compares two booleans: the title must differ at each step before the last and match
            // at the last. A title made of a repeated part, such as "abab", would fail, since it
            // returns after 2 steps, not 4.
            EXPECT_EQ(text == title, step == cycles[i]) << "step " << step;
        }
    }
}

TEST(Rotate, MainTitleAfterOneStep) {
    const TText after = RotateTitle(drill::DrillCatalogue()[0].title);
    EXPECT_EQ(after.size(), 54u);
    EXPECT_EQ(after.substr(0, 6), U"аблица");
    EXPECT_EQ(after.back(), U'Т');
}

TEST(Ticker, TicksOncePerSecond) {
    EXPECT_EQ(drill::TitleTickerPeriodMs, 1000);
}

} // namespace
