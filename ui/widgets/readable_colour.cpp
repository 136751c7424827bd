/*
 * Measures the contrast of two 8-bit colours and, where it is too low, moves one of them through
 * HSL until it suffices. ReadableOn picks a direction, tests its extreme end and then halves the
 * lightness range, turning each probe back into RGB. Probes are judged after rounding to whole
 * channels, so a colour found this way has itself passed the test.
 */
#include "ui/widgets/readable_colour.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Undoes the sRGB curve, as luminance adds up linear light: 128 gives about 0.216, not 0.5.
double LinearChannel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so white gives 1 and black 0.
double RelativeLuminance(TRgb colour) {
    return 0.2126 * LinearChannel(colour.red) + 0.7152 * LinearChannel(colour.green) +
           0.0722 * LinearChannel(colour.blue);
}

struct THsl {
    double hue; // 0 to 6, in sixths of the circle
    double saturation;
    double lightness;
};

THsl ToHsl(TRgb colour) {
    const double r = colour.red / 255.0;
    const double g = colour.green / 255.0;
    const double b = colour.blue / 255.0;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    const double lightness = (high + low) / 2;
    const double chroma = high - low;
    // A grey has no hue, and white or black would also make the divisor below zero.
    if (chroma == 0) {
        return {0, 0, lightness};
    }
    double hue = 0;
    if (high == r) {
        // Adding 6 before the remainder keeps the hue from going negative: (255, 0, 128) gives
        // about 5.5, not -0.5.
        hue = std::fmod((g - b) / chroma + 6, 6);
    } else if (high == g) {
        hue = (b - r) / chroma + 2;
    } else {
        hue = (r - g) / chroma + 4;
    }
    // The divisor is the largest chroma possible at this lightness.
    return {hue, chroma / (1 - std::abs(2 * lightness - 1)), lightness};
}

TRgb ToRgb(THsl colour) {
    const double chroma = (1 - std::abs(2 * colour.lightness - 1)) * colour.saturation;
    const double second = chroma * (1 - std::abs(std::fmod(colour.hue, 2) - 1));
    const double base = colour.lightness - chroma / 2;
    double r = 0;
    double g = 0;
    double b = 0;
    switch (static_cast<int>(colour.hue) % 6) {
    case 0:
        r = chroma, g = second;
        break;
    case 1:
        r = second, g = chroma;
        break;
    case 2:
        g = chroma, b = second;
        break;
    case 3:
        g = second, b = chroma;
        break;
    case 4:
        r = second, b = chroma;
        break;
    default:
        r = chroma, b = second;
        break;
    }
    const auto channel = [base](double value) {
        // Rounds to the nearest step, and the clamp catches floating-point overshoot at either
        // end.
        return std::clamp(static_cast<int>(std::lround((value + base) * 255)), 0, 255);
    };
    return {channel(r), channel(g), channel(b)};
}

} // namespace

double ContrastRatio(TRgb a, TRgb b) {
    const double first = RelativeLuminance(a);
    const double second = RelativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

TRgb ReadableOn(TRgb colour, TRgb background, double minimumContrast) {
    if (ContrastRatio(colour, background) >= minimumContrast) {
        return colour;
    }
    constexpr TRgb White{255, 255, 255};
    constexpr TRgb Black{0, 0, 0};
    // The end with more contrast wins, which need not be the farther one in channel values: on
    // grey 128 white reaches about 3.9 and black 5.3, so the colour is darkened.
    const bool lighter = ContrastRatio(White, background) >= ContrastRatio(Black, background);
    const THsl hsl = ToHsl(colour);
    const double backgroundLuminance = RelativeLuminance(background);
    // Every channel grows with the lightness, so on the far side of the background's luminance
    // the contrast only grows as the colour moves on: the first lightness that reaches it is
    // found by halving.
    const auto reaches = [&](double lightness) {
        const TRgb moved = ToRgb({hsl.hue, hsl.saturation, lightness});
        const double luminance = RelativeLuminance(moved);
        // The ratio is the same either way round, so the side has to be checked apart from it.
        const bool farSide =
            lighter ? luminance >= backgroundLuminance : luminance <= backgroundLuminance;
        return farSide && ContrastRatio(moved, background) >= minimumContrast;
    };
    double near = hsl.lightness;
    double far = lighter ? 1.0 : 0.0;
    // Lightness 1 or 0 is plain white or black whatever the hue, so no lightness in this direction
    // can do better.
    if (!reaches(far)) {
        return lighter ? White : Black;
    }
    // The far end reaches the contrast throughout; 24 halvings leave a gap below one
    // ten-millionth, much finer than a channel step.
    for (int step = 0; step < 24; ++step) {
        const double middle = (near + far) / 2;
        (reaches(middle) ? far : near) = middle;
    }
    return ToRgb({hsl.hue, hsl.saturation, far});
}

} // namespace ui
