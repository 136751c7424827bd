#pragma once

// Which key presses are commands rather than typing. A key pressed with Alt or with the logo
// key (Meta) held is a command, as in Windows programs, where such keys never type; Qt's own
// edit box on X11 would type its text. AltGr is typing: X11 reports it as a modifier of its
// own (Qt's group switch), Windows as Ctrl+Alt, so Ctrl+Alt counts as AltGr everywhere.

#include <Qt>

namespace ui {

constexpr bool IsCommandKey(Qt::KeyboardModifiers modifiers) {
    const bool altGr = modifiers.testFlag(Qt::GroupSwitchModifier) ||
                       modifiers.testFlags(Qt::ControlModifier | Qt::AltModifier);
    return !altGr && (modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::MetaModifier));
}

} // namespace ui
