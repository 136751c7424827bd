#include "ui/widgets/text_label.h"

#include "ui/widgets/readable_colour.h"

#include <QEvent>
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

void TTextLabel::SetTextColour(const QColor& colour) {
    textColour_ = colour;
    KeepTextColourReadable();
}

void TTextLabel::changeEvent(QEvent* event) {
    // A theme's new colours reach every widget, shown or hidden, as a palette change; setting
    // the text colour below sends one more, which finds the colour already right.
    if (event->type() == QEvent::PaletteChange) {
        KeepTextColourReadable();
    }
    QLabel::changeEvent(event);
}

void TTextLabel::KeepTextColourReadable() {
    if (!textColour_.isValid()) {
        return;
    }
    const auto toRgb = [](const QColor& colour) {
        return TRgb{colour.red(), colour.green(), colour.blue()};
    };
    QPalette shades = palette();
    bool changed = false;
    // The label is drawn in the active group's colours while its window is active, in the
    // inactive group's otherwise; a theme may give them different backgrounds.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const TRgb readable = ReadableOn(
            toRgb(textColour_), toRgb(shades.color(group, backgroundRole())), LargeTextContrast);
        const QColor wanted(readable.red, readable.green, readable.blue);
        if (shades.color(group, foregroundRole()) != wanted) {
            shades.setColor(group, foregroundRole(), wanted);
            changed = true;
        }
    }
    if (changed) {
        setPalette(shades);
    }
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
