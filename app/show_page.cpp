/*
 * Brings one window forward in a fixed order: show it if hidden, stop if minimised, then raise and
 * activate.
 */
#include "app/show_page.h"

namespace app {

void ShowPage(QWidget& window) {
    if (!window.isVisible()) {
        window.show();
    }
    if (window.windowState() & Qt::WindowMinimized) {
        return;
    }
    window.raise();
    window.activateWindow();
}

} // namespace app
