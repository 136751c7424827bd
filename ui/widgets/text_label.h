#pragma once

// A single-line label that sizes itself to its text with its top-left corner fixed. It is
// opaque: it fills its box with the window colour before drawing the text. Its height is a
// fixed line height rather than the typeface's own, so sign boxes tile as designed.
// A label may have a colour of its own for its text; the theme's background colour can change
// while the program runs, and the colour is then made readable on it again.

#include <QColor>
#include <QLabel>

namespace ui {

class TTextLabel : public QLabel {
    Q_OBJECT

public:
    // Where the typeface's line is taller than the fixed one, the text sits on the bottom of
    // the box, so only the empty space above the letters is cut, never the descenders.
    TTextLabel(const QFont& font, int lineHeight, QWidget* parent);

    // Writes the text and fits the width to it; writing the current text changes nothing.
    // Only this label's own area (old and new) is repainted; no layout is involved.
    void SetTextFollowingSize(const QString& text);

    // The same while the label is visible; while its window is hidden only the text is written
    // and the width is fitted when it is shown again, so text that changes often costs no
    // measuring while nobody can see it.
    void SetTextFittedWhenShown(const QString& text);

    // The text in this colour wherever it stands out from the label's background by large
    // text's contrast; on a background too near it, in the same hue, lightened or darkened
    // just enough.
    void SetTextColour(const QColor& colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void KeepTextColourReadable();

    QColor textColour_; // invalid: the theme's text colour
    int lineHeight_;
    bool fitPending_ = false;
};

} // namespace ui
