/*
 * Keeps a label's width in step with its text. Both setters write the text; a fit put off while
 * the label is hidden is remembered in fitPending_ and done by showEvent.
 */
#include "ui/widgets/text_label.h"

#include <QFontMetrics>
#include <algorithm>

namespace ui {

TTextLabel::TTextLabel(const QFont& font, int lineHeight, QWidget* parent)
    : QLabel(parent), lineHeight_(lineHeight) {
    setFont(font);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // With a fixed line of 16 and a font 19 high, the text sits on the bottom and loses 3 pixels
    // at the top.
    const bool tallerLine = QFontMetrics(font).height() > lineHeight;
    setAlignment(Qt::AlignLeft | (tallerLine ? Qt::AlignBottom : Qt::AlignVCenter));
    setAutoFillBackground(true);
}

void TTextLabel::SetTextFollowingSize(const QString& newText) {
    if (newText == text()) {
        return;
    }
    setText(newText);
    resize(sizeHint());
    // This fit also settles one still waiting from a hidden change.
    fitPending_ = false;
}

void TTextLabel::SetTextFittedWhenShown(const QString& newText) {
    if (isVisible()) {
        SetTextFollowingSize(newText);
        return;
    }
    if (newText != text()) {
        setText(newText);
        fitPending_ = true;
    }
}

void TTextLabel::showEvent(QShowEvent* event) {
    if (fitPending_) {
        fitPending_ = false;
        resize(sizeHint());
    }
    QLabel::showEvent(event);
}

QSize TTextLabel::sizeHint() const {
    const QString& shown = text();
    if (shown.isEmpty()) {
        return {0, lineHeight_};
    }
    const QFontMetrics metrics(font());
    // A slanted last letter reaches past its advance; the box takes it in.
    const int overhang = std::max(0, -metrics.rightBearing(shown.back()));
    // An advance of 40 and a right bearing of -2 give a width of 42; a positive bearing never
    // narrows the box.
    return {metrics.horizontalAdvance(shown) + overhang, lineHeight_};
}

} // namespace ui
