// Check and Clear on arbitrary answers, in any order, on any page: the score is always a
// decimal text from 3 to 11 equal to 3 plus the exact matches, and the feedback follows the
// page's state table (Check only adds feedback; Clear takes all of it away).

#include "drill/catalogue.h"
#include "drill/page_state.h"
#include "fuzz_text.h"

#include <cstdlib>
#include <string>

namespace {

// Aborting makes libFuzzer report the input as a crash and, unlike assert, still works when NDEBUG
// is defined.
void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A small model of the page's feedback, kept beside the real state. A Check sets one flag and
// leaves the other, so both can be true.
struct ExpectedFeedback {
    bool success = false;
    bool failure = false;
    // Stays true after the first Clear, even through later Checks, because from then on a message
    // not shown is the blank text instead of the empty one.
    bool cleared = false;
};

void RequireFeedback(const drill::TDrillPageState& state, const ExpectedFeedback& expected) {
    Require(state.successPictureShown == expected.success);
    Require(state.failurePictureShown == expected.failure);
    const drill::TTextView idle = expected.cleared ? drill::BlankMessage : U"";
    Require(state.successText == (expected.success ? drill::SuccessMessage : idle));
    Require(state.failureText == (expected.failure ? drill::FailureMessage : idle));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const drill::TDrillPageSpec& page =
        drill::DrillCatalogue()[data.ConsumeIntegralInRange<std::size_t>(0, drill::PageCount - 1)];
    drill::TDrillPageState state = drill::TDrillPageState::ForPage(page);
    ExpectedFeedback expected;

    // Each round takes at least one byte for the choice of action, so the loop ends.
    while (data.remaining_bytes() > 0) {
        // Typing an answer and pressing Check own two numbers each, so they come up more often
        // than the other actions.
        switch (data.ConsumeIntegralInRange(0, 6)) {
        case 0:
        case 1: {
            const std::size_t row = data.ConsumeIntegralInRange<std::size_t>(0, 7);
            // Half of the time type the right answer, so that perfect pages are reached.
            state.answers[row] =
                data.ConsumeBool() ? drill::TText(page.rows[row].expected) : ConsumeText(data, 64);
            break;
        }
        case 2:
            state.factors[data.ConsumeIntegralInRange<std::size_t>(0, 7)] = ConsumeText(data, 16);
            // Junk in the score box must be gone after the next Check or Clear, which compare the
            // whole text.
            state.scoreText = ConsumeText(data, 16);
            break;
        case 3:
        case 4: {
            // Copies taken before the Check, to prove that it changes neither answers nor factors.
            const auto answers = state.answers;
            const auto factors = state.factors;
            int matches = 0;
            for (std::size_t row = 0; row < drill::RowsPerPage; ++row) {
                matches += state.answers[row] == page.rows[row].expected ? 1 : 0;
            }
            const drill::TCheckOutcome outcome = drill::CheckAnswers(state, page);
            Require(outcome ==
                    (matches == 8 ? drill::TCheckOutcome::Success : drill::TCheckOutcome::Failure));
            // With all eight rows right this is "11", with none "3".
            const std::string digits = std::to_string(3 + matches);
            Require(state.scoreText == drill::TText(digits.begin(), digits.end()));
            Require(state.answers == answers && state.factors == factors);
            (matches == 8 ? expected.success : expected.failure) = true;
            break;
        }
        case 5:
            drill::ClearAnswers(state);
            for (const drill::TText& answer : state.answers) {
                Require(answer.empty());
            }
            Require(state.scoreText.empty());
            expected = ExpectedFeedback{false, false, true};
            break;
        case 6:
            // Fills in a perfect page in one step, which typing row by row would seldom reach.
            for (std::size_t row = 0; row < drill::RowsPerPage; ++row) {
                state.answers[row] = page.rows[row].expected;
            }
            break;
        }
        // Runs after typing too, so an action other than Check or Clear must leave the feedback
        // alone.
        RequireFeedback(state, expected);
    }
    return 0;
}
