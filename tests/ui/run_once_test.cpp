// Set-up run once per place that asks for it, however its action is handed over.

#include "ui/base/run_once.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

int firstRuns = 0;
int secondRuns = 0;

} // namespace

TEST(RunOnce, RunsEachActionOnceWhetherPassedAsLvalueOrRvalue) {
    const auto first = [] {
        ++firstRuns;
    };
    auto copy = first;
    ui::RunOnce(first);
    ui::RunOnce(copy);
    ui::RunOnce(std::move(copy));
    EXPECT_EQ(firstRuns, 1);
    // Another action, even one that does the same, has its own once.
    ui::RunOnce([] { ++secondRuns; });
    ui::RunOnce([] { ++secondRuns; });
    EXPECT_EQ(secondRuns, 2);
}
