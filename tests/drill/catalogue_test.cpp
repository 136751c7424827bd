/*
 * Checks the drill's page catalogue twice over: once field by field against a table typed out
 * here, and once by arithmetic that needs no table. Both parameterised tests receive a page index
 * from 0 to 7, and the first uses it for the catalogue and ExpectedPages alike, so the entries
 * here must stand in the catalogue's order. A last plain test pins the number of pages, their
 * names and their multipliers without using ExpectedPages.
 */
#include "drill/catalogue.h"
#include "tests/support/utf8.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using drill::TText;

// An independent transcription of the page tables, written as plain strings.
struct ExpectedPage {
    const char* name;
    int multiplier;
    // Runs parallel to answers: in Form1 the 5 stands beside "10" because 2 * 5 = 10. Both lists
    // need an entry for each row, as the test indexes them without a bounds check.
    std::vector<int> multiplicands;
    std::vector<std::u32string> answers;
    // Compared exactly, so trailing spaces count.
    std::u32string title;
};

// Must stay above ExpectedPages: within one file such objects are initialised in order of
// definition, and the titles are built from this one.
const std::u32string Words = U"Таблица умножения";

const std::vector<ExpectedPage> ExpectedPages = {
    {"Form1",
     2,
     {5, 3, 7, 9, 2, 4, 6, 8},
     {U"10", U"6", U"14", U"18", U"4", U"8", U"12", U"16"},
     Words + std::u32string(37, U' ')},
    {"Form2",
     3,
     {5, 3, 2, 8, 6, 9, 4, 7},
     {U"15", U"9", U"6", U"24", U"18", U"27", U"12", U"21"},
     Words},
    {"Form3",
     4,
     {7, 3, 2, 8, 6, 9, 5, 4},
     {U"28", U"12", U"8", U"32", U"24", U"36", U"20", U"16"},
     Words},
    {"Form4",
     5,
     {3, 5, 9, 2, 7, 8, 6, 4},
     {U"15", U"25", U"45", U"10", U"35", U"40", U"30", U"20"},
     Words + U" "},
    {"Form5",
     6,
     {6, 2, 7, 9, 4, 5, 3, 8},
     {U"36", U"12", U"42", U"54", U"24", U"30", U"18", U"48"},
     U"Таблица умножений"},
    {"Form6",
     7,
     {4, 9, 2, 7, 6, 8, 5, 3},
     {U"28", U"63", U"14", U"49", U"42", U"56", U"35", U"21"},
     Words + U" "},
    {"Form7",
     8,
     {9, 6, 4, 2, 7, 3, 8, 5},
     {U"72", U"48", U"32", U"16", U"56", U"24", U"64", U"40"},
     Words},
    {"Form8",
     9,
     {5, 3, 6, 2, 8, 4, 7, 9},
     {U"45", U"27", U"54", U"18", U"72", U"36", U"63", U"81"},
     Words},
};

// Widens the decimal digits one by one, so 45 becomes U"45".
std::u32string Digits(int value) {
    const std::string text = std::to_string(value);
    return {text.begin(), text.end()};
}

class CataloguePage : public testing::TestWithParam<int> {};

TEST_P(CataloguePage, MatchesTheTranscribedTable) {
    const ExpectedPage& expected = ExpectedPages[static_cast<std::size_t>(GetParam())];
    const drill::TDrillPageSpec& page =
        drill::DrillCatalogue()[static_cast<std::size_t>(GetParam())];
    EXPECT_EQ(page.name, expected.name);
    EXPECT_EQ(test_support::TextToUtf8(page.caption), expected.name);
    EXPECT_EQ(page.multiplier, expected.multiplier);
    EXPECT_EQ(TText(page.title), expected.title);
    for (std::size_t row = 0; row < drill::RowsPerPage; ++row) {
        SCOPED_TRACE("row " + std::to_string(row + 1));
        EXPECT_EQ(TText(page.rows[row].factor), Digits(expected.multiplier));
        EXPECT_EQ(TText(page.rows[row].multiplicand), Digits(expected.multiplicands[row]));
        EXPECT_EQ(TText(page.rows[row].expected), expected.answers[row]);
    }
}

TEST_P(CataloguePage, HoldsTheTableInvariants) {
    const drill::TDrillPageSpec& page =
        drill::DrillCatalogue()[static_cast<std::size_t>(GetParam())];
    std::set<int> multiplicands;
    for (const drill::TDrillRow& row : page.rows) {
        const int multiplicand = std::stoi(test_support::TextToUtf8(row.multiplicand));
        multiplicands.insert(multiplicand);
        EXPECT_EQ(TText(row.factor), Digits(page.multiplier));
        EXPECT_EQ(TText(row.expected), Digits(page.multiplier * multiplicand))
            << "row with multiplicand " << multiplicand;
    }
    // The set drops duplicates, so eight rows can only fill it when each multiplicand from 2 to 9
    // occurs exactly once, in whatever order.
    EXPECT_EQ(multiplicands, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9}));
}

// The upper bound is exclusive: the indices are 0 to 7.
INSTANTIATE_TEST_SUITE_P(AllPages, CataloguePage, testing::Range(0, 8),
                         [](const testing::TestParamInfo<int>& info) {
                             // Names the test after its page, so index 2 is reported as Form3.
                             return ExpectedPages[static_cast<std::size_t>(info.param)].name;
                         });

TEST(Catalogue, ListsThePagesInCreationOrderWithMultipliersTwoToNine) {
    const auto pages = drill::DrillCatalogue();
    ASSERT_EQ(pages.size(), 8u);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].name, "Form" + std::to_string(i + 1));
        EXPECT_EQ(pages[i].multiplier, static_cast<int>(i) + 2);
    }
}

// Checked when the suite is built: the list is a view of constant entries.
static_assert(std::is_const_v<std::remove_reference_t<decltype(drill::DrillCatalogue()[0])>>);

} // namespace
