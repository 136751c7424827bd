/*
 * Checks the rule that picks a keyboard mnemonic for each item of a menu. Captions are handled in
 * order: each gets the index of its first character that is in the mnemonic alphabet and whose key
 * no earlier caption holds, with case ignored, or nothing if there is none. A table of cases
 * covers the rule's branches, and a last test uses up the whole alphabet.
 */
#include "ui/widgets/main_menu.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using Mnemonics = std::vector<std::optional<std::size_t>>;

struct MnemonicCase {
    const char* name;
    std::vector<drill::TTextView> captions;
    Mnemonics expected; // index of the mnemonic within each caption
};

// GoogleTest finds this overload through the type's namespace and prints the case by name instead
// of dumping its bytes.
void PrintTo(const MnemonicCase& c, std::ostream* out) {
    *out << c.name;
}

class MnemonicRule : public testing::TestWithParam<MnemonicCase> {};

TEST_P(MnemonicRule, GivesEachItemTheFirstFreeKeyOfItsCaption) {
    EXPECT_EQ(ui::AssignMnemonics(GetParam().captions), GetParam().expected);
}

constexpr auto None = std::nullopt;

// In "DigitOrLetterWhicheverComesFirst", "a1" takes A and "1a" takes 1, both at index 0, so "A1"
// finds both its keys held and gets None. Each case's name also ends up in the test's name, so it
// must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MnemonicRule,
    testing::Values(
        MnemonicCase{"MainMenuDigitsAndCyrillicExit",
                     {U"* на 2", U"* на 3", U"* на 4", U"* на 5", U"* на 6", U"* на 7", U"* на 8",
                      U"* на 9", U"Выход"},
                     {5, 5, 5, 5, 5, 5, 5, 5, None}},
        MnemonicCase{"FirstLatinLetterOfTheCaption", {U"File", U"Edit"}, {0, 0}},
        MnemonicCase{"LowerCaseTakesTheUpperCaseKey", {U"file", U"Fold"}, {0, 1}},
        MnemonicCase{"UpperCaseTakesTheLowerCaseKey", {U"Open", U"one"}, {0, 1}},
        MnemonicCase{"TakenDigitPassesToTheNextCharacter", {U"* на 2", U"2 или 3"}, {5, 6}},
        MnemonicCase{
            "DuplicateCaptionGetsNothingWhenAllItsKeysAreTaken", {U"* на 5", U"* на 5"}, {5, None}},
        MnemonicCase{"ItemWithoutMnemonicTakesNoKey", {U"Выход", U"Exit", U"Ex"}, {None, 0, 1}},
        MnemonicCase{"CyrillicLookalikeIsNotALatinLetter", {U"АВС", U"Аb"}, {None, 1}},
        MnemonicCase{"SignsAndSpacesAreSkipped", {U"* & -x"}, {5}},
        MnemonicCase{"DigitOrLetterWhicheverComesFirst", {U"a1", U"1a", U"A1"}, {0, 0, None}},
        MnemonicCase{"AccentedLetterIsNotInTheAlphabet", {U"éa"}, {1}},
        MnemonicCase{"EmptyCaptionGetsNothing", {U"", U"a"}, {None, 0}},
        MnemonicCase{"NoItems", {}, {}}),
    [](const testing::TestParamInfo<MnemonicCase>& info) { return info.param.name; });

TEST(MnemonicRule, EveryKeyOfTheAlphabetCanBeTakenOnce) {
    std::vector<drill::TText> owned;
    for (const char32_t key : ui::MnemonicAlphabet) {
        owned.push_back(drill::TText(1, key));
    }
    owned.push_back(U"ABC123");
    // Built only after owned is complete: growing that vector moves its strings, and views taken
    // earlier could point at the old ones.
    const std::vector<drill::TTextView> captions(owned.begin(), owned.end());
    const Mnemonics mnemonics = ui::AssignMnemonics(captions);
    // Leaves out the last caption, whose keys were all taken by the one-character captions before
    // it.
    for (std::size_t i = 0; i + 1 < mnemonics.size(); ++i) {
        EXPECT_EQ(mnemonics[i], std::optional<std::size_t>(0)) << "item " << i;
    }
    EXPECT_EQ(mnemonics.back(), std::nullopt);
}

} // namespace
