#include "ui/accessibility/screen_reader_filters.h"

#include "ui/accessibility/accessibility_gate.h"
#include "ui/accessibility/focus_announcement.h"
#include "ui/accessibility/picture_accessible.h"

namespace ui {

void InstallScreenReaderFilters() {
    // Before any picture box is asked about.
    HearPicturesAsPictures();
    // The last installed is the first to see an event.
    AnnounceFocusBeforeSelection();
    KeepNeverShownWindowsQuiet();
}

} // namespace ui
