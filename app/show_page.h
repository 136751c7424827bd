#pragma once

#include <QWidget>

namespace app {

// Makes the window visible if it is hidden, puts it in front of the program's other windows
// and activates it. A minimised window is left minimised: raising or activating an iconic
// window would do nothing useful, and restoring it is the pupil's choice.
void ShowPage(QWidget& window);

} // namespace app
