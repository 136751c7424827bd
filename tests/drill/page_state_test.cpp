/*
 * Pins down how a drill page reacts to Check and Clear. The tests build a state from a page spec
 * with ForPage, write into its fields as typing would, call CheckAnswers or ClearAnswers, and read
 * the same state back. The score is 3 plus the number of right rows, shown as text. Feedback piles
 * up from one Check to the next until a Clear, so the single-Check cases start from a fresh page,
 * while the transition cases replay a list of events first.
 */
#include "drill/catalogue.h"
#include "drill/page_state.h"

#include <array>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using drill::TDrillPageSpec;
using drill::TDrillPageState;
using drill::TText;
using Answers = std::array<TText, drill::RowsPerPage>;

// Index 0 is the page with multiplier 2. RightForTwo and the hand-written cases below fit this
// page only.
const TDrillPageSpec& PageForTwo() {
    return drill::DrillCatalogue()[0];
}

// The right answers of the page for 2, rows top to bottom.
const Answers RightForTwo = {U"10", U"6", U"14", U"18", U"4", U"8", U"12", U"16"};

// Takes the answers by value, so the constant passed in stays as it was and only the copy changes.
// Rows count from 0: With(RightForTwo, 2, U"41") replaces the "14".
Answers With(Answers answers, std::size_t row, TText text) {
    answers[row] = std::move(text);
    return answers;
}

struct CheckCase {
    const char* name;
    Answers answers;
    // Three plus the right rows: "3" for none, "4" for one, "10" for seven, "11" for all eight.
    TText score;
    // True only when all eight rows are right. The test derives the outcome, both pictures and
    // both messages from this one flag.
    bool success;
};

// gtest finds this overload through the argument's namespace and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

class CheckOnFreshPage : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckOnFreshPage, ScoresAndGivesOneKindOfFeedback) {
    TDrillPageState state = TDrillPageState::ForPage(PageForTwo());
    state.answers = GetParam().answers;
    const drill::TCheckOutcome outcome = drill::CheckAnswers(state, PageForTwo());

    EXPECT_EQ(outcome,
              GetParam().success ? drill::TCheckOutcome::Success : drill::TCheckOutcome::Failure);
    EXPECT_EQ(state.scoreText, GetParam().score);
    EXPECT_EQ(state.successPictureShown, GetParam().success);
    EXPECT_EQ(state.failurePictureShown, !GetParam().success);
    // The message that was not earned is empty only because the page is fresh; after a Clear it
    // would be a single space.
    EXPECT_EQ(state.successText, GetParam().success ? drill::SuccessMessage : U"");
    EXPECT_EQ(state.failureText, GetParam().success ? U"" : drill::FailureMessage);
    EXPECT_EQ(state.answers, GetParam().answers) << "Check never changes the answers";
}

// Answers are compared as text, without trimming or reading them as numbers: "010", " 6" and "+4"
// have the right value but still lose their row, which gives 3 + 7 = 10. None of the values in the
// last case occurs among the page's answers, so no row can match by accident.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckOnFreshPage,
    testing::Values(
        CheckCase{"AllEmptyScoresThree", Answers{}, U"3", false},
        CheckCase{"AllRightScoresEleven", RightForTwo, U"11", true},
        CheckCase{"SevenRightScoresTen", With(RightForTwo, 7, U"15"), U"10", false},
        CheckCase{"OneRightScoresFour", With(Answers{}, 2, U"14"), U"4", false},
        CheckCase{"LeadingZeroIsWrong", With(RightForTwo, 0, U"010"), U"10", false},
        CheckCase{"LeadingSpaceIsWrong", With(RightForTwo, 1, U" 6"), U"10", false},
        CheckCase{"TrailingSpaceIsWrong", With(RightForTwo, 1, U"6 "), U"10", false},
        CheckCase{"PlusSignIsWrong", With(RightForTwo, 4, U"+4"), U"10", false},
        CheckCase{"FullWidthDigitsAreWrong", With(RightForTwo, 5, U"８"), U"10", false},
        CheckCase{"AnswerOfAnotherRowIsWrong", With(RightForTwo, 3, U"16"), U"10", false},
        CheckCase{"LastRowIsCompared", With(RightForTwo, 7, U""), U"10", false},
        CheckCase{"EveryRowIsComparedWhenAllWrong",
                  Answers{U"1", U"2", U"3", U"5", U"7", U"9", U"11", U"13"}, U"3", false}),
    [](const testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

TEST(Check, IgnoresOvertypedFactorsAndMultiplicands) {
    TDrillPageState state = TDrillPageState::ForPage(PageForTwo());
    // The expected answer comes from the page spec, not from the boxes: "10" still counts in row 0
    // although the row now reads 3 times 5.
    state.factors[0] = U"3";
    state.multiplicands[1] = U"абв";
    state.answers = RightForTwo;
    drill::CheckAnswers(state, PageForTwo());
    EXPECT_EQ(state.scoreText, U"11");
    EXPECT_EQ(state.factors[0], U"3");
    EXPECT_EQ(state.multiplicands[1], U"абв");
}

TEST(Check, OverwritesWhateverWasTypedIntoTheScoreBox) {
    TDrillPageState state = TDrillPageState::ForPage(PageForTwo());
    // Starts from the perfect score while all answers are empty, so a score left standing would
    // show up against the "3" expected below.
    state.scoreText = U"11";
    drill::CheckAnswers(state, PageForTwo());
    EXPECT_EQ(state.scoreText, U"3");
    EXPECT_FALSE(state.successPictureShown);
}

TEST(Check, GivesTheSameScoreOnEveryPress) {
    TDrillPageState state = TDrillPageState::ForPage(PageForTwo());
    // One wrong row gives 3 + 7 = 10 on each press; a score that added to the previous one would
    // grow.
    state.answers = With(RightForTwo, 2, U"41");
    for (int press = 0; press < 3; ++press) {
        drill::CheckAnswers(state, PageForTwo());
        EXPECT_EQ(state.scoreText, U"10");
    }
}

TEST(Check, UsesEachPagesOwnExpectedAnswers) {
    for (const TDrillPageSpec& page : drill::DrillCatalogue()) {
        TDrillPageState state = TDrillPageState::ForPage(page);
        for (std::size_t row = 0; row < drill::RowsPerPage; ++row) {
            state.answers[row] = page.rows[row].expected;
        }
        drill::CheckAnswers(state, page);
        EXPECT_EQ(state.scoreText, U"11") << page.name;
        // The page for 2 is left out because its own answers do score 11 there. The others must
        // miss at least one row: the page for 3 starts with "15" where the page for 2 wants "10".
        if (page.multiplier != 2) {
            drill::CheckAnswers(state, PageForTwo());
            EXPECT_NE(state.scoreText, U"11") << page.name << " answers on the page for 2";
        }
    }
}

TEST(FreshPage, ShowsTheCatalogueFactorsAndNothingElse) {
    const TDrillPageSpec& page = drill::DrillCatalogue()[5]; // multiplier 7
    const TDrillPageState state = TDrillPageState::ForPage(page);
    for (std::size_t row = 0; row < drill::RowsPerPage; ++row) {
        EXPECT_EQ(state.factors[row], U"7");
        EXPECT_EQ(state.multiplicands[row], page.rows[row].multiplicand);
        EXPECT_EQ(state.answers[row], U"");
    }
    EXPECT_EQ(state.scoreText, U"");
    // Empty, not the single space that Clear leaves behind, so a fresh page and a cleared one
    // differ here.
    EXPECT_EQ(state.successText, U"");
    EXPECT_EQ(state.failureText, U"");
    EXPECT_FALSE(state.successPictureShown);
    EXPECT_FALSE(state.failurePictureShown);
}

TEST(Clear, EmptiesAnswersScoreAndFeedbackButKeepsFactors) {
    TDrillPageState state = TDrillPageState::ForPage(PageForTwo());
    // Typed over on purpose: the end of the test shows that Clear keeps these boxes as they are
    // and does not restore them from the page.
    state.factors[0] = U"3";
    state.multiplicands[7] = U"";
    // A flawed Check followed by a perfect one, with no Clear between them, turns on both kinds of
    // feedback, so that a single Clear has to remove both.
    state.answers = With(RightForTwo, 0, U"9");
    drill::CheckAnswers(state, PageForTwo());
    state.answers = RightForTwo;
    drill::CheckAnswers(state, PageForTwo());
    ASSERT_TRUE(state.successPictureShown && state.failurePictureShown);

    drill::ClearAnswers(state);
    EXPECT_EQ(state.answers, Answers{});
    EXPECT_EQ(state.scoreText, U"");
    EXPECT_FALSE(state.successPictureShown);
    EXPECT_FALSE(state.failurePictureShown);
    // Clear writes a single space here, while answers and score become truly empty.
    EXPECT_EQ(state.successText, U" ");
    EXPECT_EQ(state.failureText, U" ");
    EXPECT_EQ(state.factors[0], U"3");
    EXPECT_EQ(state.factors[1], U"2");
    EXPECT_EQ(state.multiplicands[7], U"");
    EXPECT_EQ(state.multiplicands[0], U"5");
}

// The feedback of a page as one of its four states.
enum class Feedback { None, Success, Failure, Both };

// Uses EXPECT throughout, since gtest's ASSERT macros need a function that returns void. The fresh
// "" and the cleared " " both count as no message.
Feedback FeedbackOf(const TDrillPageState& state) {
    const bool success = state.successPictureShown;
    const bool failure = state.failurePictureShown;
    // The messages must always agree with the pictures.
    EXPECT_EQ(state.successText == drill::SuccessMessage, success);
    // Comparing two booleans catches both mismatches: a picture without its message and a message
    // without its picture.
    EXPECT_EQ(state.failureText == drill::FailureMessage, failure);
    if (success && failure) {
        return Feedback::Both;
    }
    return success ? Feedback::Success : failure ? Feedback::Failure : Feedback::None;
}

// A Check event includes typing its answers first, so its outcome does not depend on what earlier
// events left in the rows.
enum class Event { PerfectCheck, FlawedCheck, Clear };

struct TransitionCase {
    const char* name;
    // Replayed from a fresh page to bring it to the feedback in from; an empty list means the
    // fresh page itself.
    std::vector<Event> before;
    Event event;
    Feedback from;
    Feedback to;
};

void PrintTo(const TransitionCase& c, std::ostream* out) {
    *out << c.name;
}

// A Check's outcome is its own, whatever feedback earlier Checks left on the page.
void Apply(TDrillPageState& state, Event event) {
    switch (event) {
    case Event::PerfectCheck:
        state.answers = RightForTwo;
        EXPECT_EQ(drill::CheckAnswers(state, PageForTwo()), drill::TCheckOutcome::Success);
        break;
    case Event::FlawedCheck:
        // Row 5 wants "8", and this one wrong row is enough for Failure.
        state.answers = With(RightForTwo, 5, U"9");
        EXPECT_EQ(drill::CheckAnswers(state, PageForTwo()), drill::TCheckOutcome::Failure);
        break;
    case Event::Clear:
        drill::ClearAnswers(state);
        break;
    }
}

class FeedbackTransition : public testing::TestWithParam<TransitionCase> {};

TEST_P(FeedbackTransition, FollowsTheStateTable) {
    TDrillPageState state = TDrillPageState::ForPage(PageForTwo());
    for (const Event event : GetParam().before) {
        Apply(state, event);
    }
    // Stops the case if the replayed events did not lead to the intended start, because the step
    // after it would then test another transition.
    ASSERT_EQ(FeedbackOf(state), GetParam().from);
    Apply(state, GetParam().event);
    EXPECT_EQ(FeedbackOf(state), GetParam().to);
}

using E = Event;
using F = Feedback;
// A Check only adds feedback: Success followed by a flawed Check gives Both, and Both stays Both.
// Clear is the one event that leads back to None, and the last case shows that a success from
// before the Clear does not return with the next Check.
INSTANTIATE_TEST_SUITE_P(
    Table, FeedbackTransition,
    testing::Values(
        TransitionCase{"NoneThenPerfect", {}, E::PerfectCheck, F::None, F::Success},
        TransitionCase{"NoneThenFlawed", {}, E::FlawedCheck, F::None, F::Failure},
        TransitionCase{
            "FailureThenPerfect", {E::FlawedCheck}, E::PerfectCheck, F::Failure, F::Both},
        TransitionCase{"SuccessThenFlawed", {E::PerfectCheck}, E::FlawedCheck, F::Success, F::Both},
        TransitionCase{
            "SuccessThenPerfect", {E::PerfectCheck}, E::PerfectCheck, F::Success, F::Success},
        TransitionCase{
            "FailureThenFlawed", {E::FlawedCheck}, E::FlawedCheck, F::Failure, F::Failure},
        TransitionCase{"BothThenPerfect",
                       {E::FlawedCheck, E::PerfectCheck},
                       E::PerfectCheck,
                       F::Both,
                       F::Both},
        TransitionCase{
            "BothThenFlawed", {E::FlawedCheck, E::PerfectCheck}, E::FlawedCheck, F::Both, F::Both},
        TransitionCase{"NoneThenClear", {}, E::Clear, F::None, F::None},
        TransitionCase{"SuccessThenClear", {E::PerfectCheck}, E::Clear, F::Success, F::None},
        TransitionCase{"FailureThenClear", {E::FlawedCheck}, E::Clear, F::Failure, F::None},
        TransitionCase{
            "BothThenClear", {E::PerfectCheck, E::FlawedCheck}, E::Clear, F::Both, F::None},
        TransitionCase{
            "ClearedThenFlawed", {E::PerfectCheck, E::Clear}, E::FlawedCheck, F::None, F::Failure}),
    [](const testing::TestParamInfo<TransitionCase>& info) { return info.param.name; });

} // namespace
