#pragma once

// Gives a window what it must carry each time it is mapped: the window class on every
// window, and on the pages what keeps them out of the task bar and the window switcher.
// It acts on the non-spontaneous Show event, which comes after the native window exists
// and before it is mapped.

#include <QObject>
#include <QString>
#include <QWidget>
#include <vector>

namespace app {

enum class TWindowRole { MainWindow, Page };

class TWindowShowHook : public QObject {
public:
    explicit TWindowShowHook(QString windowClass);

    void watch(QWidget& window, TWindowRole role);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString windowClass_;
    std::vector<const QObject*> pages_;
};

} // namespace app
