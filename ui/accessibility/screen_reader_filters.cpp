#include "ui/accessibility/screen_reader_filters.h"

#include "ui/accessibility/accessibility_gate.h"
#include "ui/accessibility/focus_announcement.h"

namespace ui {

// The last installed is the first to see an event.
void InstallScreenReaderFilters() {
    AnnounceFocusBeforeSelection();
    KeepNeverShownWindowsQuiet();
}

} // namespace ui
