// The window group on X11: the desktop groups windows by their class and names the main
// window's task-bar entry by its icon name; a page carries the states that keep it out of the
// task bar, the pager and kwin's window switcher. Minimising follows the main window's state,
// and the pages are iconified with it, staying mapped for the pager's sake and coming back
// where they were. A window manager that will not iconify a window kept out of the task bar
// (mutter: there would be no entry to bring it back by) offers it no minimise action; such a
// page is withdrawn while the main window is minimised and mapped again, where it was, when
// the main window comes back.

#include "ui/base/when_shown.h"
#include "ui/windowing/window_group.h"
#include "ui/windowing/x11/connection_x11.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <string_view>
#include <vector>

namespace ui::windowing {

namespace {

enum class TWindowRole { MainWindow, Page };

// The window manager drops this state whenever the window is withdrawn, so it is set again
// before every show.
void KeepOutOfTaskbar(xcb_connection_t* connection, xcb_window_t id) {
    const xcb_atom_t stateAtom = InternAtom(connection, "_NET_WM_STATE");
    // Qt keeps a few states of its own there; 64 is far more than any window has.
    std::vector<xcb_atom_t> states = ReadAtomList(connection, id, stateAtom, 64);
    for (const std::string_view name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
                                        "_KDE_NET_WM_STATE_SKIP_SWITCHER"}) {
        const xcb_atom_t atom = InternAtom(connection, name);
        if (std::find(states.begin(), states.end(), atom) == states.end()) {
            states.push_back(atom);
        }
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, stateAtom, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
}

// A window manager that says nothing of allowed actions is taken at its word of ICCCM, which
// lets every client iconify.
bool WindowManagerMinimises(QWidget& window) {
    xcb_connection_t* const connection = X11Connection();
    if (!connection) {
        return true;
    }
    const std::vector<xcb_atom_t> allowed =
        ReadAtomList(connection, static_cast<xcb_window_t>(window.winId()),
                     InternAtom(connection, "_NET_WM_ALLOWED_ACTIONS"), 64);
    return allowed.empty() ||
           std::find(allowed.begin(), allowed.end(),
                     InternAtom(connection, "_NET_WM_ACTION_MINIMIZE")) != allowed.end();
}

void SetWindowClass(xcb_connection_t* connection, xcb_window_t id, const QString& name) {
    const QByteArray local = name.toLocal8Bit();
    const QByteArray value = local + '\0' + local + '\0';
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                        8, static_cast<uint32_t>(value.size()), value.constData());
}

// Before every show of one of the program's windows.
void JoinProgram(QWidget& window, TWindowRole role, const QString& programTitle) {
    if (role == TWindowRole::MainWindow) {
        window.setWindowIconText(programTitle);
    }
    xcb_connection_t* const connection = X11Connection();
    if (!connection) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    SetWindowClass(connection, id, programTitle);
    if (role == TWindowRole::Page) {
        KeepOutOfTaskbar(connection, id);
    }
    xcb_flush(connection);
}

void WhenShownJoinProgram(QWidget& window, TWindowRole role, const QString& programTitle) {
    WhenShown(window, TShowStep::JoinProgram,
              [&window, role, programTitle] { JoinProgram(window, role, programTitle); });
}

class TWindowGroupX11 final : public QObject, public TWindowGroup {
public:
    TWindowGroupX11(QWidget& mainWindow, const QString& programTitle)
        : mainWindow_(mainWindow), programTitle_(programTitle) {
        WhenShownJoinProgram(mainWindow_, TWindowRole::MainWindow, programTitle_);
        mainWindow_.installEventFilter(this);
    }

    // A page goes below every page already activated, since it has never been activated
    // itself.
    void AddPage(QWidget& page) override {
        WhenShownJoinProgram(page, TWindowRole::Page, programTitle_);
        bottomToTop_.insert(bottomToTop_.begin(), &page);
        page.installEventFilter(this);
    }

    // An X11 desktop has no way to ask a program to start minimised.
    void ShowMainWindowAtStart() override { mainWindow_.show(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MinimisePages();
    void RestorePages();
    void NoteActivated(QWidget* page);
    void BringMainWindowForward();
    void StopAwaitingMap(QWindow* window);

    QWidget& mainWindow_;
    const QString programTitle_;
    std::vector<QPointer<QWidget>> bottomToTop_; // pages, the last activated last
    std::vector<QPointer<QWidget>> minimisedWithMain_;
    // A page withdrawn with the main window, and its client rectangle then.
    struct TWithdrawnPage {
        QPointer<QWidget> page;
        QRect place;
    };
    std::vector<TWithdrawnPage> withdrawnWithMain_;
    // Withdrawn pages shown again and neither mapped nor hidden since.
    std::vector<QPointer<QWindow>> awaitingMap_;
};

bool TWindowGroupX11::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &mainWindow_ && event->type() == QEvent::WindowStateChange) {
        const bool wasMinimised =
            static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
        const bool isMinimised = mainWindow_.windowState() & Qt::WindowMinimized;
        if (!wasMinimised && isMinimised) {
            MinimisePages();
        } else if (wasMinimised && !isMinimised) {
            RestorePages();
        }
    } else if (watched != &mainWindow_ && event->type() == QEvent::WindowActivate) {
        NoteActivated(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::Expose || event->type() == QEvent::Hide) {
        // A page closed again before it was mapped will not be mapped.
        auto* const window = qobject_cast<QWindow*>(watched);
        if (window && (event->type() == QEvent::Hide || window->isExposed())) {
            StopAwaitingMap(window);
        }
    }
    return false;
}

void TWindowGroupX11::NoteActivated(QWidget* page) {
    const auto found = std::find(bottomToTop_.begin(), bottomToTop_.end(), page);
    if (found != bottomToTop_.end()) {
        std::rotate(found, found + 1, bottomToTop_.end());
    }
}

void TWindowGroupX11::MinimisePages() {
    minimisedWithMain_.clear();
    withdrawnWithMain_.clear();
    awaitingMap_.clear();
    for (const QPointer<QWidget>& page : bottomToTop_) {
        if (!page || !page->isVisible() || (page->windowState() & Qt::WindowMinimized)) {
            continue;
        }
        if (WindowManagerMinimises(*page)) {
            minimisedWithMain_.push_back(page);
            page->showMinimized();
        } else {
            withdrawnWithMain_.push_back({page, page->geometry()});
            page->hide();
        }
    }
}

void TWindowGroupX11::RestorePages() {
    for (const QPointer<QWidget>& page : minimisedWithMain_) {
        if (page && page->isVisible()) {
            page->setWindowState(page->windowState() & ~Qt::WindowMinimized);
        }
    }
    minimisedWithMain_.clear();
    // Mapped again bottom to top where they were: the window manager may have changed Qt's
    // idea of where a withdrawn window stands.
    for (const auto& [page, place] : withdrawnWithMain_) {
        if (page && !page->isVisible()) {
            page->setGeometry(place);
            page->show();
            if (QWindow* const window = page->windowHandle()) {
                awaitingMap_.push_back(window);
                window->installEventFilter(this);
            }
        }
    }
    withdrawnWithMain_.clear();
    if (awaitingMap_.empty()) {
        BringMainWindowForward();
    }
}

// The window manager focuses a window it maps, and restored windows are activated by it too;
// the main window must end on top and active, so it is brought forward after the last page
// came back.
void TWindowGroupX11::BringMainWindowForward() {
    mainWindow_.raise();
    mainWindow_.activateWindow();
}

void TWindowGroupX11::StopAwaitingMap(QWindow* window) {
    window->removeEventFilter(this);
    std::erase_if(awaitingMap_, [window](const QPointer<QWindow>& awaited) {
        return !awaited || awaited == window;
    });
    if (awaitingMap_.empty()) {
        BringMainWindowForward();
    }
}

} // namespace

std::unique_ptr<TWindowGroup> MakeWindowGroup(QWidget& mainWindow, const QString& programTitle) {
    return std::make_unique<TWindowGroupX11>(mainWindow, programTitle);
}

} // namespace ui::windowing
