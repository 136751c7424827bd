/*
 * Holds the fixed pixel geometry and tab orders of the drill pages in constant tables and answers
 * lookups and size limits from them. The separate tables share one index, the catalogue position,
 * and Layouts joins their rows into one TPageLayout per page. PageLayout hands out references into
 * that table, while the narrowest and largest queries scan the rows of all pages. Nothing here
 * changes after initialisation, so calls need no particular order once the statics exist.
 */
#include "ui/page/page_layout.h"

#include "drill/catalogue.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace ui {

namespace {

// Rows are matched by index alone, here and in the tables below, so reordering one table means
// reordering them all. A row too many does not build, but a missing one is silently
// value-initialised.
constexpr std::array<TDesignedWindow, drill::PageCount> Windows{{
    {QRect(192, 124, 870, 550), true},
    {QRect(194, 165, 875, 507), false},
    {QRect(241, 136, 901, 553), false},
    {QRect(232, 126, 921, 558), false},
    {QRect(250, 162, 886, 518), false},
    {QRect(341, 113, 876, 522), false},
    {QRect(231, 152, 885, 529), false},
    {QRect(217, 136, 929, 572), false},
}};

// Each pair is left edge and width, the lone numbers are the left edges of the signs. On the first
// page the factor box covers 8 to 80, its sign starts at 104 and the next box at 136.
constexpr std::array<TProblemColumns, drill::PageCount> Columns{{
    {{8, 73}, 104, {136, 73}, 224, {312, 73}},
    {{48, 81}, 184, {280, 81}, 376, {408, 41}},
    {{24, 73}, 152, {312, 65}, 400, {432, 41}},
    {{32, 65}, 176, {272, 65}, 376, {416, 49}},
    {{24, 65}, 136, {200, 65}, 336, {408, 41}},
    {{16, 57}, 160, {240, 57}, 328, {376, 41}},
    {{24, 57}, 160, {240, 57}, 336, {392, 41}},
    {{24, 57}, 160, {248, 57}, 352, {408, 41}},
}};

// A page without a back button holds nullopt here and must have no Back stop in its tab order; the
// first page is the one such case.
constexpr std::array<TBottomRow, drill::PageCount> BottomRows{{
    {{0, 97}, std::nullopt, {304, 107}, {424, 41}},
    {{0, 97}, TSpan{112, 75}, {320, 105}, {432, 33}},
    {{0, 97}, TSpan{120, 75}, {320, 105}, {448, 33}},
    {{0, 97}, TSpan{112, 75}, {304, 105}, {432, 41}},
    {{0, 97}, TSpan{112, 75}, {328, 105}, {448, 49}},
    {{0, 97}, TSpan{120, 75}, {304, 105}, {424, 33}},
    {{0, 97}, TSpan{112, 75}, {336, 105}, {456, 33}},
    {{0, 97}, TSpan{112, 75}, {312, 113}, {440, 33}},
}};

// The background's top and height also place the problem rows and buttons. On the first page, top
// 32 puts row 1 at 48 and row 8 at 272, and the buttons at 32 + 297 - 25 = 304. The two labels are
// both points, so swapping them would still build.
constexpr std::array<TPicturesAndLabels, drill::PageCount> Pictures{{
    {QRect(-8, 32, 481, 297),
     QRect(536, 8, 209, 225),
     QRect(488, 264, 265, 169),
     {480, 224},
     {408, 432},
     {64, 0}},
    {QRect(0, 48, 465, 297),
     QRect(512, 16, 209, 209),
     QRect(480, 264, 257, 153),
     {496, 232},
     {456, 424},
     {64, 16}},
    {QRect(0, 48, 481, 297),
     QRect(512, 16, 209, 225),
     QRect(496, 280, 297, 169),
     {496, 248},
     {480, 456},
     {56, 16}},
    {QRect(0, 40, 473, 297),
     QRect(512, 16, 217, 225),
     QRect(488, 280, 273, 161),
     {496, 248},
     {472, 448},
     {56, 8}},
    {QRect(0, 40, 497, 305),
     QRect(536, 16, 209, 217),
     QRect(512, 272, 257, 145),
     {520, 240},
     {504, 424},
     {56, 8}},
    {QRect(0, 48, 457, 297),
     QRect(488, 8, 209, 217),
     QRect(472, 256, 257, 153),
     {480, 232},
     {456, 416},
     {56, 16}},
    {QRect(-8, 40, 497, 313),
     QRect(512, 16, 233, 241),
     QRect(504, 288, 273, 153),
     {504, 264},
     {496, 448},
     {72, 8}},
    {QRect(0, 48, 473, 313),
     QRect(504, 8, 241, 249),
     QRect(488, 288, 313, 177),
     {488, 264},
     {480, 472},
     {64, 16}},
}};

constexpr TTabStop F(int row) {
    return {TStopKind::Factor, row};
}
constexpr TTabStop M(int row) {
    return {TStopKind::Multiplicand, row};
}
constexpr TTabStop A(int row) {
    return {TStopKind::Answer, row};
}
// The stops without a row keep row 0, which equality compares too.
constexpr TTabStop Check{TStopKind::Check};
constexpr TTabStop Score{TStopKind::Score};
constexpr TTabStop Clear{TStopKind::Clear};
constexpr TTabStop Back{TStopKind::Back};

// Each page's tab order as it stands, quirks included.
constexpr std::array Form1Tabs{F(1), F(2), F(3), F(4), F(5), F(6), F(7),  F(8),  M(1),
                               M(2), M(3), M(4), M(5), M(6), M(7), M(8),  A(1),  A(2),
                               A(3), A(4), A(5), A(6), A(8), A(7), Check, Score, Clear};
// One stop more than the first page's 27, for Back. The array lengths are deduced, so they may
// differ from page to page.
constexpr std::array Form2Tabs{F(1), F(2), F(3), F(4), F(5),  F(6),  F(7),  F(8), M(1), M(2),
                               M(3), M(4), M(5), M(6), M(7),  M(8),  A(1),  A(2), A(3), A(4),
                               A(5), A(6), A(7), A(8), Check, Score, Clear, Back};
// A copy: editing the order above changes this page as well.
constexpr std::array Form3Tabs = Form2Tabs;
constexpr std::array Form4Tabs{F(1), F(2), F(3),  F(4), F(5), F(7),  F(8),  M(1), F(6), M(2),
                               M(3), M(4), M(5),  M(6), M(7), M(8),  A(1),  A(2), A(3), A(5),
                               A(6), A(8), Score, A(4), A(7), Check, Clear, Back};
constexpr std::array Form5Tabs{F(1), F(2), F(3), F(4), F(5),  F(6),  F(7),  F(8), M(1), M(2),
                               M(3), M(4), M(5), M(6), M(7),  M(8),  A(1),  A(2), A(3), A(4),
                               A(5), A(6), A(7), A(8), Score, Check, Clear, Back};
constexpr std::array Form6Tabs{F(1), F(2), F(3), F(4), F(5),  F(6),  F(7),  F(8), M(1), M(2),
                               M(3), M(4), M(5), M(7), M(8),  M(6),  A(1),  A(2), A(3), A(4),
                               A(5), A(6), A(7), A(8), Score, Check, Clear, Back};
constexpr std::array Form7Tabs = Form5Tabs;
constexpr std::array Form8Tabs{F(1), F(2), F(3), F(4), F(5),  F(6),  F(7),  F(8), A(1), M(1),
                               M(2), M(3), M(4), M(5), M(6),  M(7),  M(8),  A(2), A(3), A(4),
                               A(5), A(6), A(7), A(8), Score, Check, Clear, Back};

// The geometry is copied in, but each tab order is a span that only views its array, so those
// arrays must keep static storage.
const std::array<TPageLayout, drill::PageCount> Layouts{{
    {Windows[0], Columns[0], BottomRows[0], Pictures[0], Form1Tabs},
    {Windows[1], Columns[1], BottomRows[1], Pictures[1], Form2Tabs},
    {Windows[2], Columns[2], BottomRows[2], Pictures[2], Form3Tabs},
    {Windows[3], Columns[3], BottomRows[3], Pictures[3], Form4Tabs},
    {Windows[4], Columns[4], BottomRows[4], Pictures[4], Form5Tabs},
    {Windows[5], Columns[5], BottomRows[5], Pictures[5], Form6Tabs},
    {Windows[6], Columns[6], BottomRows[6], Pictures[6], Form7Tabs},
    {Windows[7], Columns[7], BottomRows[7], Pictures[7], Form8Tabs},
}};

template <typename TPick>
QSize LargestBox(TPick pick) {
    // A default QSize is -1 by -1, so the first box replaces it.
    QSize largest;
    for (const auto& pictures : Pictures) {
        // Width and height grow independently, so the result may match no single page's box. With
        // the present tables the last page supplies both: 241 by 249 for success, 313 by 177 for
        // failure.
        largest = largest.expandedTo(pick(pictures).size());
    }
    return largest;
}

// Outer widths include the frame but label positions do not, so both sides' thickness comes off
// before the two are compared.
constexpr int DesignFrameWidth = 8;

template <typename TPick>
int NarrowestRoom(TPick pick) {
    int narrowest = std::numeric_limits<int>::max();
    for (std::size_t page = 0; page < Layouts.size(); ++page) {
        // For the success label at index 4 this is 886 - 8 - 520 = 358, the smallest of all pages;
        // the failure label's minimum, 374, falls on the same page.
        const int room = Windows[page].outer.width() - DesignFrameWidth - pick(Pictures[page]).x();
        narrowest = std::min(narrowest, room);
    }
    return narrowest;
}

} // namespace

int NarrowestSuccessMessageRoom() {
    return NarrowestRoom([](const TPicturesAndLabels& p) { return p.successLabel; });
}

int NarrowestFailureMessageRoom() {
    return NarrowestRoom([](const TPicturesAndLabels& p) { return p.failureLabel; });
}

const TPageLayout& PageLayout(int position) {
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (position < 0 || position >= static_cast<int>(Layouts.size())) {
        throw std::out_of_range("no page layout at position " + std::to_string(position));
    }
    return Layouts[static_cast<std::size_t>(position)];
}

QSize LargestSuccessBox() {
    return LargestBox([](const TPicturesAndLabels& p) { return p.success; });
}

QSize LargestFailureBox() {
    return LargestBox([](const TPicturesAndLabels& p) { return p.failure; });
}

} // namespace ui
