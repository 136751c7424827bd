#pragma once

// The one builder of windows described as data (window_description.h).

#include "ui/page/window_description.h"

#include <QAbstractButton>
#include <QString>
#include <QTimer>
#include <map>
#include <ranges>
#include <span>
#include <stdexcept>

namespace ui {

// The controls a window was built with, by name. Asking for a name the description did not
// have, or for a control as a kind it is not, throws std::logic_error: a window whose code
// needs a control its description lacks fails when it is built, never later with nothing.
class TBuiltControls {
public:
    void Add(QWidget& control);

    // Every control, by name.
    auto All() const { return byName_ | std::views::values; }

    template <typename TControl>
    TControl& Get(const QString& name) const {
        auto* const control = qobject_cast<TControl*>(&Find(name));
        if (!control) {
            throw std::logic_error("control " + name.toStdString() + " is not a " +
                                   TControl::staticMetaObject.className());
        }
        return *control;
    }

private:
    QWidget& Find(const QString& name) const;

    std::map<QString, QWidget*> byName_;
};

// Creates one control as a child of the client area; the client area owns it.
QWidget& CreateControl(QWidget& clientArea, const TControl& control);

// Chains the named controls for Tab in this order, wrapping from the last to the first, and
// leaves the focus waiting in the first of them, its text selected, for the first time the
// window becomes active (Qt's own choice on activation would not select it).
void ChainTabOrder(const TBuiltControls& controls, std::span<const QString> names);

// Builds the controls in drawing order, the tab chain with the waiting focus and the timer
// (started at once), binds their events to the owner's handlers and hands back the controls.
// The owner's window must contain clientArea.
template <typename TOwner>
TBuiltControls BuildWindow(QWidget& clientArea, TOwner& owner, const TWindowSpec<TOwner>& spec) {
    TBuiltControls built;
    for (const auto& item : spec.controls) {
        QWidget& widget = CreateControl(clientArea, item.control);
        built.Add(widget);
        if (item.onClick) {
            QObject::connect(&built.Get<QAbstractButton>(item.control.name),
                             &QAbstractButton::clicked, &owner, item.onClick);
        }
    }
    ChainTabOrder(built, spec.tabOrder);
    auto* const timer = new QTimer(&owner);
    timer->setObjectName(spec.timer.name);
    timer->setInterval(spec.timer.intervalMs);
    // A period of whole seconds is kept to whole seconds of the clock, so the tickers of all
    // the pages wake the program once together instead of each at its own moment (Qt rounds a
    // very coarse timer's period to seconds, so only whole seconds may use it).
    timer->setTimerType(spec.timer.intervalMs % 1000 == 0 ? Qt::VeryCoarseTimer : Qt::CoarseTimer);
    QObject::connect(timer, &QTimer::timeout, &owner, spec.timer.onTimer);
    timer->start();
    return built;
}

} // namespace ui
