#pragma once

// The fixed content of the eight drill pages, in the order their windows are created.
// Everything is constant and read-only for the whole run.

#include "drill/text.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace drill {

inline constexpr std::size_t RowsPerPage = 8;
inline constexpr std::size_t PageCount = 8;

struct TDrillRow {
    TTextView factor;
    TTextView multiplicand;
    TTextView expected; // the only answer text that counts as right
};

struct TDrillPageSpec {
    std::string_view name; // the window's component name, Form1 to Form8
    TTextView caption;
    int multiplier;
    TTextView title;
    std::array<TDrillRow, RowsPerPage> rows; // top to bottom
};

// All eight pages, Form1 (multiplier 2) first.
std::span<const TDrillPageSpec, PageCount> DrillCatalogue();

} // namespace drill
