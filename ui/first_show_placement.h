#pragma once

// A window is placed when it is made, at start-up, and placed once more when it is first shown,
// by the same rule (window_placement.h), so that the work area of that moment counts: a panel
// that appeared after start-up is heeded by a page opened later. Every later showing leaves
// the window wherever the pupil put it.

#include <QRect>

class QWidget;

namespace ui {

void PlaceAgainWhenFirstShown(QWidget& window, const QRect& designedOuter);

} // namespace ui
