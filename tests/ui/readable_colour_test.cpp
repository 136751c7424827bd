/*
 * Checks the contrast ratio of colour pairs against fixed numbers, then checks that a colour too
 * faint for its background is changed in lightness just far enough to be read. The second suite
 * measures its results with the same ContrastRatio, so the fixed numbers of the first are what
 * anchors it. Greys and unreachable targets have a test of their own at the end.
 */
#include "ui/widgets/readable_colour.h"

#include <QColor>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using ui::TRgb;

constexpr TRgb Red{255, 0, 0};
constexpr TRgb Navy{0, 0, 128};
constexpr TRgb LightFace{239, 239, 239};    // Qt's own palette, GTK's Adwaita
constexpr TRgb AdwaitaDarkFace{50, 50, 50}; // GTK's Adwaita-dark through Qt's GTK theme
constexpr TRgb BreezeDarkFace{49, 54, 59};  // KDE's Breeze Dark
constexpr TRgb Black{0, 0, 0};              // a Windows high-contrast black scheme
constexpr TRgb White{255, 255, 255};

struct ContrastCase {
    const char* name;
    TRgb a;
    TRgb b;
    double ratio; // as WCAG's formula gives it, to two decimals
};

void PrintTo(const ContrastCase& c, std::ostream* out) {
    *out << c.name;
}

class Contrast : public testing::TestWithParam<ContrastCase> {};

TEST_P(Contrast, FollowsWcagsFormulaEitherWayRound) {
    const ContrastCase& c = GetParam();
    // The table is rounded to two decimals, which can be off by up to 0.005.
    EXPECT_NEAR(ui::ContrastRatio(c.a, c.b), c.ratio, 0.005);
    EXPECT_DOUBLE_EQ(ui::ContrastRatio(c.a, c.b), ui::ContrastRatio(c.b, c.a));
}

// The ratio is the lighter luminance plus 0.05 over the darker plus 0.05. White on black gives
// 1.05 / 0.05 = 21, the largest possible, and a colour on itself gives 1, the smallest.
INSTANTIATE_TEST_SUITE_P(
    Cases, Contrast,
    testing::Values(ContrastCase{"BlackOnWhite", Black, White, 21.0},
                    ContrastCase{"SameColour", Navy, Navy, 1.0},
                    ContrastCase{"NavyOnLightFace", Navy, LightFace, 13.92},
                    ContrastCase{"RedOnLightFace", Red, LightFace, 3.48},
                    ContrastCase{"NavyOnAdwaitaDark", Navy, AdwaitaDarkFace, 1.25},
                    ContrastCase{"RedOnAdwaitaDark", Red, AdwaitaDarkFace, 3.21},
                    ContrastCase{"NavyOnBreezeDark", Navy, BreezeDarkFace, 1.31},
                    ContrastCase{"RedOnBreezeDark", Red, BreezeDarkFace, 3.05}),
    [](const testing::TestParamInfo<ContrastCase>& info) { return info.param.name; });

struct ReadableCase {
    const char* name;
    TRgb colour;
    TRgb background;
    bool kept;    // the colour already reaches 3:1 and comes back unchanged
    // Not read when kept is true, because the test returns before it gets there.
    bool lighter; // otherwise: moved towards white rather than black
};

void PrintTo(const ReadableCase& c, std::ostream* out) {
    *out << c.name;
}

class Readable : public testing::TestWithParam<ReadableCase> {};

QColor ToQColor(TRgb colour) {
    return {colour.red, colour.green, colour.blue};
}

// A colour made from HSL is converted to RGB by these getters and rounded to whole channels from 0
// to 255, so contrast is measured on a colour of the same precision as the result.
TRgb ToRgb(const QColor& colour) {
    return {colour.red(), colour.green(), colour.blue()};
}

// Qt's own HSL conversion stands as an independent check of hue, saturation and lightness.
TEST_P(Readable, ReachesLargeTextContrastByTheLeastChangeOfLightnessKeepingItsHue) {
    const ReadableCase& c = GetParam();
    const TRgb result = ui::ReadableOn(c.colour, c.background, ui::LargeTextContrast);
    EXPECT_GE(ui::ContrastRatio(result, c.background), ui::LargeTextContrast);
    if (c.kept) {
        EXPECT_EQ(result, c.colour);
        return;
    }
    const QColor original = ToQColor(c.colour);
    const QColor moved = ToQColor(result);
    // Hue runs from 0 to 1 here, so this allows one degree. Rounding to 8-bit channels shifts hue
    // and saturation slightly even when only lightness was changed.
    EXPECT_NEAR(moved.hslHueF(), original.hslHueF(), 1.0 / 360);
    EXPECT_NEAR(moved.hslSaturationF(), original.hslSaturationF(), 0.02);
    EXPECT_EQ(moved.lightnessF() > original.lightnessF(), c.lighter);
    // Two steps of 8-bit lightness less and it would not reach it.
    const double lessLight = moved.lightnessF() + (c.lighter ? -2.0 : 2.0) / 255;
    // Steps back towards the original lightness, down if the colour was lightened and up if it was
    // darkened, with the original hue and saturation. If this colour still reached the target, the
    // change would have been larger than needed.
    const QColor nearer =
        QColor::fromHslF(original.hslHueF(), original.hslSaturationF(), lessLight);
    EXPECT_LT(ui::ContrastRatio(ToRgb(nearer), c.background), ui::LargeTextContrast);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Readable,
    testing::Values(ReadableCase{"NavyOnLightFace", Navy, LightFace, true, false},
                    ReadableCase{"RedOnLightFace", Red, LightFace, true, false},
                    ReadableCase{"RedOnAdwaitaDark", Red, AdwaitaDarkFace, true, false},
                    ReadableCase{"RedOnBreezeDark", Red, BreezeDarkFace, true, false},
                    ReadableCase{"RedOnHighContrastBlack", Red, Black, true, false},
                    ReadableCase{"NavyOnAdwaitaDark", Navy, AdwaitaDarkFace, false, true},
                    ReadableCase{"NavyOnBreezeDark", Navy, BreezeDarkFace, false, true},
                    ReadableCase{"NavyOnHighContrastBlack", Navy, Black, false, true},
                    ReadableCase{"RedOnAGreyOfItsOwnLuminance", Red, TRgb{128, 128, 128}, false,
                                 false},
                    ReadableCase{"YellowOnWhiteIsDarkened", TRgb{255, 255, 0}, White, false, false},
                    ReadableCase{"NavyOnDarkRed", Navy, TRgb{100, 0, 0}, false, true}),
    [](const testing::TestParamInfo<ReadableCase>& info) { return info.param.name; });

// A grey has no hue to compare, so it cannot go through the table's hue check; equal channels are
// tested instead. Grey 90 on 50 starts at a ratio of about 1.9, so it does have to move.
TEST(Readable, AGreyStaysAGreyAndAContrastBeyondReachGivesWhiteOrBlack) {
    const TRgb grey = ui::ReadableOn(TRgb{90, 90, 90}, AdwaitaDarkFace, ui::LargeTextContrast);
    EXPECT_EQ(grey.red, grey.green);
    EXPECT_EQ(grey.green, grey.blue);
    EXPECT_GE(ui::ContrastRatio(grey, AdwaitaDarkFace), ui::LargeTextContrast);
    // No pair of colours exceeds 21, so 25 cannot be met and the result stops at the end of the
    // lightness range: white on the dark face, black on the light one.
    EXPECT_EQ(ui::ReadableOn(Navy, AdwaitaDarkFace, 25.0), White);
    EXPECT_EQ(ui::ReadableOn(TRgb{255, 255, 0}, LightFace, 25.0), Black);
}

} // namespace
