#pragma once

// A single-line edit box that leaves command keys alone (command_key.h): a key pressed with
// Alt or the logo key neither types nor edits; it goes on to the window like any key the box
// has no use for. Menu keys never get this far: asked before shortcuts are matched (Qt's
// ShortcutOverride), a box claims only plain or shifted keys and its own editing shortcuts,
// so the menu's Alt+digit is matched first and the box never sees it.

#include <QLineEdit>

namespace ui {

class TEditBox : public QLineEdit {
    Q_OBJECT

public:
    explicit TEditBox(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace ui
