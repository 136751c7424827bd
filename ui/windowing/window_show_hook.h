#pragma once

// Gives a window what it must carry each time it is mapped to be one of the program's on the
// desktop (the window class, and what keeps a page out of the task bar and the window switcher).
// It acts on the non-spontaneous Show event, which comes after the native window exists
// and before it is mapped.

#include "ui/windowing/windowing_system.h"

#include <QObject>
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

namespace app {

using ui::windowing::TWindowRole;

class TWindowShowHook : public QObject {
public:
    explicit TWindowShowHook(QString programTitle);

    void watch(QWidget& window, TWindowRole role);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString programTitle_;
    std::vector<std::pair<const QObject*, TWindowRole>> windows_;
};

} // namespace app
