/*
 * Ignores key presses that carry a command modifier, so Qt offers them to the parent; QLineEdit
 * handles the rest.
 */
#include "ui/widgets/edit_box.h"

#include "ui/widgets/command_key.h"

#include <QKeyEvent>

namespace ui {

TEditBox::TEditBox(QWidget* parent) : QLineEdit(parent) {}

void TEditBox::keyPressEvent(QKeyEvent* event) {
    if (IsCommandKey(event->modifiers())) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace ui
