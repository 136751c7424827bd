#pragma once

// The changeable content of one drill page and the Check and Clear actions on it.
// Check compares each answer with the catalogue's stored text exactly, character for
// character, and only ever adds feedback; Clear takes answers, score and feedback away.

#include "drill/catalogue.h"
#include "drill/text.h"

#include <array>

namespace drill {

inline constexpr int BaseScore = 3;
inline constexpr TTextView PerfectScoreText = U"11";
inline constexpr TTextView SuccessMessage = U"Поздравляю! Отличный результат!";
inline constexpr TTextView FailureMessage = U"Эх...Нужно подучить, не расстраивайся!";
inline constexpr TTextView BlankMessage = U" ";

struct TDrillPageState {
    std::array<TText, RowsPerPage> factors;
    std::array<TText, RowsPerPage> multiplicands;
    std::array<TText, RowsPerPage> answers;
    TText scoreText;
    TText successText;
    TText failureText;
    bool successPictureShown = false;
    bool failurePictureShown = false;

    // The state of a freshly opened page: factors from the catalogue, everything else empty.
    static TDrillPageState ForPage(const TDrillPageSpec& spec);

    friend bool operator==(const TDrillPageState&, const TDrillPageState&) = default;
};

// What a Check decided: every answer right, with the success feedback added, or not.
enum class TCheckOutcome { Success, Failure };

TCheckOutcome CheckAnswers(TDrillPageState& state, const TDrillPageSpec& spec);
void ClearAnswers(TDrillPageState& state);

} // namespace drill
