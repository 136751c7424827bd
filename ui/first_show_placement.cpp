#include "ui/first_show_placement.h"

#include "ui/window_frame.h"

#include <QEvent>
#include <QWidget>

namespace ui {

namespace {

// Acts on the non-spontaneous Show event, which comes before the window is mapped, and then
// goes away; owned by the window until then.
class TFirstShowPlacement : public QObject {
public:
    TFirstShowPlacement(QWidget& window, const QRect& designedOuter)
        : QObject(&window), designedOuter_(designedOuter) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            PlaceWindowFrame(static_cast<QWidget&>(*watched), designedOuter_);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    const QRect designedOuter_;
};

} // namespace

void PlaceAgainWhenFirstShown(QWidget& window, const QRect& designedOuter) {
    new TFirstShowPlacement(window, designedOuter);
}

} // namespace ui
