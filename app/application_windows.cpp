#include "app/application_windows.h"

#include "app/show_page.h"
#include "app/unit1.h"
#include "ui/startup/startup_trace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

namespace app {

TApplicationWindows::TApplicationWindows(const QString& applicationTitle) {
    forms_.front() = std::make_unique<TForm1>(*this);
    TForm1& main = MainForm();
    main.installEventFilter(this);
    group_ = ui::windowing::MakeWindowGroup(main, applicationTitle);

    hiddenPageBuilder_.setInterval(0);
    connect(&hiddenPageBuilder_, &QTimer::timeout, this, &TApplicationWindows::BuildNextHiddenPage);
}

TApplicationWindows::~TApplicationWindows() {
    hiddenPageBuilder_.stop();
    HideAll();
    // The group goes first: it holds on to the windows it was given.
    group_.reset();
    for (auto form = forms_.rbegin(); form != forms_.rend(); ++form) {
        form->reset();
    }
}

TForm1& TApplicationWindows::MainForm() const {
    return static_cast<TForm1&>(*forms_.front());
}

bool TApplicationWindows::IsBuilt(std::size_t position) const {
    return forms_.at(position) != nullptr;
}

ui::TDrillPageForm& TApplicationWindows::Page(std::size_t position) {
    std::unique_ptr<ui::TDrillPageForm>& slot = forms_.at(position);
    if (slot) {
        return *slot;
    }
    slot = std::make_unique<ui::TDrillPageForm>(position);
    ui::TDrillPageForm& form = *slot;
    // A page's close box only hides it; the program ends with the main window alone.
    form.setAttribute(Qt::WA_QuitOnClose, false);
    group_->AddPage(form);
    TForm1& main = MainForm();
    connect(&form, &ui::TDrillPageForm::BackRequested, this, [&main] { ShowPage(main); });
    return form;
}

void TApplicationWindows::BuildHiddenPagesAfterFirstPaint() {
    // The main window paints itself when its window is first exposed, and sends the picture
    // to the display before that event's handling ends.
    MainForm().winId();
    MainForm().windowHandle()->installEventFilter(this);
}

void TApplicationWindows::ShowMainWindowAtStart() {
    group_->ShowMainWindowAtStart();
}

std::size_t TApplicationWindows::FirstMissingPage() const {
    std::size_t position = 1;
    while (position < forms_.size() && IsBuilt(position)) {
        ++position;
    }
    return position;
}

void TApplicationWindows::BuildNextHiddenPage() {
    if (const std::size_t next = FirstMissingPage(); next < forms_.size()) {
        Page(next);
    }
    if (FirstMissingPage() == forms_.size()) {
        hiddenPageBuilder_.stop();
        ui::TraceStartupStage("all pages built");
    }
}

void TApplicationWindows::HideAll() {
    for (auto form = forms_.rbegin(); form != forms_.rend(); ++form) {
        if (*form) {
            (*form)->hide();
        }
    }
}

bool TApplicationWindows::eventFilter(QObject* watched, QEvent* event) {
    const QWidget* const main = forms_.front().get();
    if (!main) {
        return false; // the main window is being destroyed
    }
    if (watched == main && event->type() == QEvent::Close) {
        // Ending the loop directly, rather than through quit(), asks no other window for
        // permission to close: every window goes away together, whatever the route. Pages not
        // built by then never are.
        hiddenPageBuilder_.stop();
        HideAll();
        QCoreApplication::exit(0);
    } else if (watched == main->windowHandle() && event->type() == QEvent::Expose &&
               main->windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        hiddenPageBuilder_.start();
    }
    return false;
}

} // namespace app
