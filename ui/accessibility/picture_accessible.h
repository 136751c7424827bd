#pragma once

// Screen readers should hear a picture box as a picture (role Graphic, with the name its
// description gives it), not as an unnamed pane.

namespace ui {

// Installs, the first time it is called, the accessible factory for picture boxes. The program
// installs it only through InstallScreenReaderFilters (screen_reader_filters.h), before any
// window is shown.
void HearPicturesAsPictures();

} // namespace ui
