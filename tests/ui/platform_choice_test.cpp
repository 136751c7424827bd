/*
 * Checks the rule that turns a desktop session into the list of platforms to ask Qt for, or into
 * no request at all. Each table row pairs one session with its expected answer, and a single
 * parameterised test runs them all.
 */
#include "ui/windowing/x11/platform_choice_x11.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace {

using ui::windowing::TDesktopSession;

struct PlatformCase {
    // Also serves as the test's name suffix, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    TDesktopSession session;
    std::optional<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const PlatformCase& c, std::ostream* out) {
    *out << c.name;
}

class PlatformChoice : public testing::TestWithParam<PlatformCase> {};

TEST_P(PlatformChoice, PrefersXWaylandOnlyWhereNothingElseDecided) {
    EXPECT_EQ(ui::windowing::PlatformToAskFor(GetParam().session), GetParam().expected);
}

const std::optional<std::string> QtsOwn = std::nullopt;
// Qt tries the platforms in the order listed, so Wayland is the fallback if xcb cannot start.
const std::optional<std::string> XWaylandThenWayland = "xcb;wayland";

// A session type of "wayland" suffices even when the flag beside it is false. A platform already
// asked for wins, even when it is "xcb", the first one this rule would propose.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlatformChoice,
    testing::Values(
        PlatformCase{
            "GnomeOrPlasmaOnWaylandWithXwayland", {"wayland", true, ":0", ""}, XWaylandThenWayland},
        PlatformCase{"WaylandDisplayWithoutSessionType", {"", true, ":1", ""}, XWaylandThenWayland},
        PlatformCase{"WaylandSessionTypeWithoutWaylandDisplay",
                     {"wayland", false, ":0", ""},
                     XWaylandThenWayland},
        PlatformCase{"WaylandWithoutXServer", {"wayland", true, "", ""}, QtsOwn},
        PlatformCase{"WaylandAskedForInTheEnvironment", {"wayland", true, ":0", "wayland"}, QtsOwn},
        PlatformCase{"X11AskedForInTheEnvironment", {"wayland", true, ":0", "xcb"}, QtsOwn},
        PlatformCase{"X11Session", {"x11", false, ":0", ""}, QtsOwn},
        PlatformCase{"NoSessionTypeOnAnXServer", {"", false, ":0", ""}, QtsOwn},
        PlatformCase{"TtySessionWithXServer", {"tty", false, ":5", ""}, QtsOwn},
        PlatformCase{"NothingAtAll", {"", false, "", ""}, QtsOwn}),
    [](const testing::TestParamInfo<PlatformCase>& info) { return info.param.name; });

} // namespace
