#pragma once

// The scrolling title: once a period the first character moves to the end.

#include "drill/text.h"

namespace drill {

inline constexpr int TitleTickerPeriodMs = 1000;

TText RotateTitle(TTextView text);

} // namespace drill
