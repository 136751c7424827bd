#pragma once

// Text colours kept readable on whatever background the desktop's theme gives: the contrast
// ratio of two colours as WCAG 2 defines it, and a colour moved in lightness alone, its hue
// and saturation kept, just far enough to reach a contrast against a background.

namespace ui {

struct TRgb {
    int red;
    int green;
    int blue;
    friend bool operator==(const TRgb&, const TRgb&) = default;
};

// From 1 (the same luminance) to 21 (black on white), either way round.
double ContrastRatio(TRgb a, TRgb b);

// The colour itself where it reaches the contrast against the background; otherwise the same
// hue and saturation made lighter (on a dark background) or darker (on a light one), by the
// least step that reaches it. A contrast beyond what black or white reaches gives that one.
TRgb ReadableOn(TRgb colour, TRgb background, double minimumContrast);

// WCAG 2's minimum for large text, which all of the page's coloured texts are.
inline constexpr double LargeTextContrast = 3.0;

} // namespace ui
