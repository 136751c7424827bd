#pragma once

// Screen readers should hear a picture box as a picture (role Graphic, with the name its
// description gives it), not as an unnamed pane.

namespace ui {

// Installs, the first time it is called, the accessible factory for picture boxes; called
// with the program's other screen-reader set-up, before any picture box is asked about.
void HearPicturesAsPictures();

} // namespace ui
