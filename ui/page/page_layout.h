#pragma once

// Where everything sits on each of the eight page windows, one table per concern, in
// catalogue order. Window rectangles are outer rectangles on the screen (frame included);
// everything else is in the window's client area, which on the main page begins below the
// menu bar. Pixels are device-independent (96 per inch).

#include <QPoint>
#include <QRect>
#include <array>
#include <optional>
#include <span>

namespace ui {

struct TSpan {
    int left;
    int width;
};

// A window as the page design draws it; where it is placed on a given screen is
// windowing/window_placement.h's TWindowPlacement.
struct TDesignedWindow {
    QRect outer;
    bool hasMainMenu;
};

struct TProblemColumns {
    TSpan factor;
    int timesLeft;
    TSpan multiplicand;
    int equalsLeft;
    TSpan answer;
};

struct TBottomRow {
    TSpan clear;
    std::optional<TSpan> back;
    TSpan check;
    TSpan score;
};

struct TPicturesAndLabels {
    QRect background;
    QRect success;
    QRect failure;
    QPoint successLabel;
    QPoint failureLabel;
    QPoint title;
};

// The focusable controls, as the tab order names them.
enum class TStopKind { Factor, Multiplicand, Answer, Check, Score, Clear, Back };

struct TTabStop {
    TStopKind kind;
    int row = 0; // 1 to 8 for the boxes of a problem row
    friend bool operator==(const TTabStop&, const TTabStop&) = default;
};

inline constexpr int EditHeight = 21;
inline constexpr int ButtonHeight = 25;

struct TPageLayout {
    TDesignedWindow window;
    TProblemColumns columns;
    TBottomRow bottom;
    TPicturesAndLabels pictures;
    std::span<const TTabStop> tabOrder;

    // The rows hang from the background picture: row 1 sixteen pixels below its top, one row
    // every 32 pixels, and the buttons standing on its bottom edge.
    int RowTop(int row) const { return pictures.background.top() + 16 + 32 * (row - 1); }
    int BottomRowTop() const {
        return pictures.background.top() + pictures.background.height() - ButtonHeight;
    }
};

// The layout of the page at a catalogue position, 0 to 7; any other position has none and
// throws std::out_of_range.
const TPageLayout& PageLayout(int position);

// The room each message label has from its left edge to the window's right edge, on the
// narrowest page, with a frame as thick as the page design's (4 pixels each side).
int NarrowestSuccessMessageRoom();
int NarrowestFailureMessageRoom();

// The largest success and failure boxes over all pages: the size the shared feedback
// pictures are decoded at.
QSize LargestSuccessBox();
QSize LargestFailureBox();

} // namespace ui
