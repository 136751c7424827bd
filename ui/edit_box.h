#pragma once

// A single-line edit box that leaves command keys alone (command_key.h): a key pressed with
// Alt or the logo key neither types nor edits; it goes on to the window like any key the box
// has no use for. Menu keys never get this far: Qt matches them as shortcuts before the box
// sees the key.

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
