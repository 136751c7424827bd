/*
 * Keeps the drill's content in one constant table and hands it out in two ways: the whole table as
 * a fixed-size view, or a copy of a single page found by index or by multiplier. Both lookups
 * return an empty optional when nothing matches, so a caller has to test the result before using
 * it. The texts inside a copied page are views of string literals, so they outlive the copy.
 */
#include "drill/catalogue.h"

namespace drill {
namespace {

// Transcribed from the page tables; the expected texts are stored, never computed.
constexpr std::array<TDrillPageSpec, PageCount> Pages{{
    {"Form1",
     U"Form1",
     2,
     U"Таблица умножения"
     U"                                     ", // 37 trailing spaces
     {{{U"2", U"5", U"10"},
       {U"2", U"3", U"6"},
       {U"2", U"7", U"14"},
       {U"2", U"9", U"18"},
       {U"2", U"2", U"4"},
       {U"2", U"4", U"8"},
       {U"2", U"6", U"12"},
       {U"2", U"8", U"16"}}}},
    {"Form2",
     U"Form2",
     3,
     U"Таблица умножения",
     {{{U"3", U"5", U"15"},
       {U"3", U"3", U"9"},
       {U"3", U"2", U"6"},
       {U"3", U"8", U"24"},
       {U"3", U"6", U"18"},
       {U"3", U"9", U"27"},
       {U"3", U"4", U"12"},
       {U"3", U"7", U"21"}}}},
    {"Form3",
     U"Form3",
     4,
     U"Таблица умножения",
     {{{U"4", U"7", U"28"},
       {U"4", U"3", U"12"},
       {U"4", U"2", U"8"},
       {U"4", U"8", U"32"},
       {U"4", U"6", U"24"},
       {U"4", U"9", U"36"},
       {U"4", U"5", U"20"},
       {U"4", U"4", U"16"}}}},
    {"Form4",
     U"Form4",
     5,
     U"Таблица умножения ",
     {{{U"5", U"3", U"15"},
       {U"5", U"5", U"25"},
       {U"5", U"9", U"45"},
       {U"5", U"2", U"10"},
       {U"5", U"7", U"35"},
       {U"5", U"8", U"40"},
       {U"5", U"6", U"30"},
       {U"5", U"4", U"20"}}}},
    {"Form5",
     U"Form5",
     6,
     U"Таблица умножений",
     {{{U"6", U"6", U"36"},
       {U"6", U"2", U"12"},
       {U"6", U"7", U"42"},
       {U"6", U"9", U"54"},
       {U"6", U"4", U"24"},
       {U"6", U"5", U"30"},
       {U"6", U"3", U"18"},
       {U"6", U"8", U"48"}}}},
    {"Form6",
     U"Form6",
     7,
     U"Таблица умножения ",
     {{{U"7", U"4", U"28"},
       {U"7", U"9", U"63"},
       {U"7", U"2", U"14"},
       {U"7", U"7", U"49"},
       {U"7", U"6", U"42"},
       {U"7", U"8", U"56"},
       {U"7", U"5", U"35"},
       {U"7", U"3", U"21"}}}},
    {"Form7",
     U"Form7",
     8,
     U"Таблица умножения",
     {{{U"8", U"9", U"72"},
       {U"8", U"6", U"48"},
       {U"8", U"4", U"32"},
       {U"8", U"2", U"16"},
       {U"8", U"7", U"56"},
       {U"8", U"3", U"24"},
       {U"8", U"8", U"64"},
       {U"8", U"5", U"40"}}}},
    {"Form8",
     U"Form8",
     9,
     U"Таблица умножения",
     {{{U"9", U"5", U"45"},
       {U"9", U"3", U"27"},
       {U"9", U"6", U"54"},
       {U"9", U"2", U"18"},
       {U"9", U"8", U"72"},
       {U"9", U"4", U"36"},
       {U"9", U"7", U"63"},
       {U"9", U"9", U"81"}}}},
}};

} // namespace

// The span refers to the static table itself, so nothing is copied. Its length is part of the
// type, and indexing past 7 is undefined behaviour.
std::span<const TDrillPageSpec, PageCount> DrillCatalogue() {
    return Pages;
}

// Positions count from 0: 0 gives Form1 and 7 gives Form8, while -1 and 8 both give an empty
// result.
std::optional<TDrillPageSpec> PageAtPosition(int position) {
    // The sign is tested before the cast, which would turn a negative position into a huge
    // unsigned number.
    if (position < 0 || static_cast<std::size_t>(position) >= Pages.size()) {
        return std::nullopt;
    }
    return Pages[static_cast<std::size_t>(position)];
}

// Matches the stored multiplier instead of deriving an index from it: 5 stops at index 3, Form4,
// while 1 or 10 runs through the table and finds nothing.
std::optional<TDrillPageSpec> PageForMultiplier(int multiplier) {
    for (const TDrillPageSpec& page : Pages) {
        if (page.multiplier == multiplier) {
            return page;
        }
    }
    return std::nullopt;
}

} // namespace drill
