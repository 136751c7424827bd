#include "ui/page/client_area.h"

#include "ui/page/control_names.h"
#include "ui/widgets/menu_bar_keys.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ui {

namespace {

// Scrolls the page when the window is smaller than it, but leaves every key alone: an arrow
// key that an edit box does not use must not scroll the page away from the pupil. Neither it
// nor its scroll bars ever take the focus.
class TPageScroller : public QScrollArea {
public:
    explicit TPageScroller(QWidget* parent) : QScrollArea(parent) {
        setObjectName(names::Scroller);
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
        verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
};

} // namespace

TClientArea BuildClientArea(QWidget& window, bool withMenuBar) {
    auto* const layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QMenuBar* menuBar = nullptr;
    if (withMenuBar) {
        menuBar = new QMenuBar(&window);
        menuBar->setObjectName(names::MainMenu);
        layout->setMenuBar(menuBar);
        new TMenuBarKeys(*menuBar);
    }
    auto* const scroller = new TPageScroller(&window);
    layout->addWidget(scroller);
    auto* const area = new QWidget(scroller);
    area->setObjectName(names::ClientArea);
    area->setAutoFillBackground(true);
    scroller->setWidget(area);
    return {menuBar, area};
}

void SetContentsSize(QWidget& clientArea, const QSize& contents) {
    clientArea.setMinimumSize(contents);
}

} // namespace ui
