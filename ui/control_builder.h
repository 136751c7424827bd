#pragma once

// The one builder of windows described as data (window_description.h).

#include "ui/window_description.h"

#include <QAbstractButton>
#include <QTimer>
#include <span>

namespace ui {

// Creates one control as a child of the client area; the client area owns it.
QWidget* CreateControl(QWidget& clientArea, const TControl& control);

// Chains the named controls for Tab in this order, wrapping from the last to the first, and
// leaves the focus waiting in the first of them, its text selected, for the first time the
// window becomes active (Qt's own choice on activation would not select it).
void ChainTabOrder(const QWidget& clientArea, std::span<const QString> names);

// Builds the controls in drawing order, the tab chain with the waiting focus and the timer
// (started at once), and binds their events to the owner's handlers. The owner's window must
// contain clientArea.
template <typename TOwner>
void BuildWindow(QWidget& clientArea, TOwner& owner, const TWindowSpec<TOwner>& spec) {
    for (const auto& item : spec.controls) {
        QWidget* const widget = CreateControl(clientArea, item.control);
        if (item.onClick) {
            QObject::connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked,
                             &owner, item.onClick);
        }
    }
    ChainTabOrder(clientArea, spec.tabOrder);
    auto* const timer = new QTimer(&owner);
    timer->setObjectName(spec.timer.name);
    timer->setInterval(spec.timer.intervalMs);
    // A period of whole seconds is kept to whole seconds of the clock, so the tickers of all
    // the pages wake the program once together instead of each at its own moment (Qt rounds a
    // very coarse timer's period to seconds, so only whole seconds may use it).
    timer->setTimerType(spec.timer.intervalMs % 1000 == 0 ? Qt::VeryCoarseTimer : Qt::CoarseTimer);
    QObject::connect(timer, &QTimer::timeout, &owner, spec.timer.onTimer);
    timer->start();
}

} // namespace ui
