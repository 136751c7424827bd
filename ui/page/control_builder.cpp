#include "ui/page/control_builder.h"

#include "ui/base/when_shown.h"
#include "ui/widgets/edit_box.h"
#include "ui/widgets/text_label.h"

#include <QLineEdit>
#include <QPushButton>
#include <limits>
#include <vector>

namespace ui {

namespace {

void ApplyColour(TTextLabel& label, TColourRole colour) {
    if (colour == TColourRole::Inherited) {
        return;
    }
    label.SetTextColour(colour == TColourRole::Red ? QColor(255, 0, 0) : QColor(0, 0, 128));
}

QWidget* CreateLabel(QWidget& parent, const TControl& control) {
    auto* const label =
        new TTextLabel(PageFont(control.font), LabelLineHeight(control.font), &parent);
    ApplyColour(*label, control.colour);
    label->move(control.geometry.topLeft());
    label->setText(control.text);
    // Measuring means shaping the text, and the same signs stand on every page, so each is
    // measured once.
    label->resize(LabelSizeOnce(control.font, control.text, [label] { return label->sizeHint(); }));
    return label;
}

QWidget* CreateEdit(QWidget& parent, const TControl& control) {
    // Lifting the length limit lays out the box's text again, so it is lifted while the box
    // is still empty.
    auto* const edit = new TEditBox(&parent);
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setText(control.text);
    edit->setInputMethodHints(edit->inputMethodHints() | control.inputHints);
    edit->setGeometry(control.geometry);
    return edit;
}

QWidget* CreateButton(QWidget& parent, const TControl& control) {
    auto* const button = new QPushButton(control.text, &parent);
    button->setFont(PageFont(control.font));
    // Enter presses the focused button (outside a dialog Qt only does that for auto-default
    // buttons); there is still no default button that Enter elsewhere would press.
    button->setAutoDefault(true);
    button->setGeometry(control.geometry);
    return button;
}

QWidget* CreatePicture(QWidget& parent, const TControl& control) {
    auto* const picture = new TPictureBox(control.picture, &parent);
    picture->setGeometry(control.geometry);
    return picture;
}

} // namespace

void TBuiltControls::Add(QWidget& control) {
    if (!byName_.try_emplace(control.objectName(), &control).second) {
        throw std::logic_error("two controls named " + control.objectName().toStdString());
    }
}

QWidget& TBuiltControls::Find(const QString& name) const {
    const auto found = byName_.find(name);
    if (found == byName_.end()) {
        throw std::logic_error("no control named " + name.toStdString());
    }
    return *found->second;
}

QWidget& CreateControl(QWidget& clientArea, const TControl& control) {
    QWidget* widget = nullptr;
    switch (control.kind) {
    case TControlKind::Label:
        widget = CreateLabel(clientArea, control);
        break;
    case TControlKind::Edit:
        widget = CreateEdit(clientArea, control);
        break;
    case TControlKind::Button:
        widget = CreateButton(clientArea, control);
        break;
    case TControlKind::Picture:
        widget = CreatePicture(clientArea, control);
        break;
    }
    widget->setObjectName(control.name);
    if (!control.accessibleName.isEmpty()) {
        widget->setAccessibleName(control.accessibleName);
    }
    if (control.hidden) {
        widget->hide();
    }
    return *widget;
}

void ChainTabOrder(const TBuiltControls& controls, std::span<const QString> names) {
    std::vector<QWidget*> chain;
    for (const QString& name : names) {
        chain.push_back(&controls.Get<QWidget>(name));
    }
    for (std::size_t i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
    if (chain.empty()) {
        return;
    }
    chain.front()->setFocus();
    if (auto* const edit = qobject_cast<QLineEdit*>(chain.front())) {
        // A selection made in a hidden window is announced by screen readers, about a box
        // nobody can see, so it waits for the window to be shown.
        if (edit->window()->isVisible()) {
            edit->selectAll();
        } else {
            WhenFirstShown(*edit->window(), TShowStep::SelectWaitingText,
                           [edit] { edit->selectAll(); });
        }
    }
}

} // namespace ui
