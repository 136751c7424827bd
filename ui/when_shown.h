#pragma once

// Runs something once, when a window is first shown: on the non-spontaneous Show event, which
// comes before the window is mapped. Later showings run nothing.

#include <functional>

class QWidget;

namespace ui {

void WhenFirstShown(QWidget& window, std::function<void()> action);

} // namespace ui
