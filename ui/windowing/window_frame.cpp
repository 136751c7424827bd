/*
 * Passes frame questions on to the windowing system; PlaceWindowFrame gives the extents and the
 * current screens to PlaceWindow and applies the client rectangle it returns.
 */
#include "ui/windowing/window_frame.h"

#include "ui/windowing/window_placement.h"
#include "ui/windowing/windowing_system.h"

#include <QWidget>

namespace ui {

void AskFrameExtents(QWidget& window) {
    windowing::AskFrameExtents(window);
}

QMargins WindowFrameExtents(QWidget& window) {
    return windowing::FrameExtents(window);
}

void PlaceWindowFrame(QWidget& window, const QRect& outer) {
    window.setGeometry(PlaceWindow(outer, WindowFrameExtents(window), ScreenAreas()).client);
}

} // namespace ui
