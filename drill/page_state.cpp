#include "drill/page_state.h"

#include <string>

namespace drill {

TDrillPageState TDrillPageState::ForPage(const TDrillPageSpec& spec) {
    TDrillPageState state;
    for (std::size_t row = 0; row < RowsPerPage; ++row) {
        state.factors[row] = spec.rows[row].factor;
        state.multiplicands[row] = spec.rows[row].multiplicand;
    }
    return state;
}

TCheckOutcome CheckAnswers(TDrillPageState& state, const TDrillPageSpec& spec) {
    int count = BaseScore;
    for (std::size_t row = 0; row < RowsPerPage; ++row) {
        if (state.answers[row] == spec.rows[row].expected) {
            ++count;
        }
    }
    const std::string digits = std::to_string(count);
    state.scoreText.assign(digits.begin(), digits.end());

    // The outcome follows the score text just written, which always equals the count.
    const bool perfect = state.scoreText == PerfectScoreText;
    if (perfect) {
        state.successText = SuccessMessage;
        state.successPictureShown = true;
        return TCheckOutcome::Success;
    }
    state.failureText = FailureMessage;
    state.failurePictureShown = true;
    return TCheckOutcome::Failure;
}

void ClearAnswers(TDrillPageState& state) {
    for (TText& answer : state.answers) {
        answer.clear();
    }
    state.scoreText.clear();
    state.successPictureShown = false;
    state.failurePictureShown = false;
    // A new string moved in rather than the view assigned: GCC 12 at -O3 warns falsely
    // (-Wrestrict, GCC bug 105329) on assigning a one-character text into a string.
    state.successText = TText(BlankMessage);
    state.failureText = TText(BlankMessage);
}

} // namespace drill
