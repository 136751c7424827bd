#include "app/application_windows.h"

#include "app/show_page.h"
#include "app/unit1.h"
#include "ui/forms.h"

#include <QCoreApplication>
#include <QEvent>

namespace app {

TApplicationWindows::TApplicationWindows(const QString& applicationTitle)
    : showHook_(applicationTitle) {
    forms_.push_back(std::make_unique<TForm1>(*this));
    forms_.push_back(std::make_unique<ui::TForm2>());
    forms_.push_back(std::make_unique<ui::TForm3>());
    forms_.push_back(std::make_unique<ui::TForm4>());
    forms_.push_back(std::make_unique<ui::TForm5>());
    forms_.push_back(std::make_unique<ui::TForm6>());
    forms_.push_back(std::make_unique<ui::TForm7>());
    forms_.push_back(std::make_unique<ui::TForm8>());

    TForm1& main = mainForm();
    main.setWindowIconText(applicationTitle);
    main.installEventFilter(this);
    showHook_.watch(main, TWindowRole::MainWindow);

    std::vector<QWidget*> pages;
    for (std::size_t position = 1; position < forms_.size(); ++position) {
        ui::TDrillPageForm& form = *forms_[position];
        // A page's close box only hides it; the program ends with the main window alone.
        form.setAttribute(Qt::WA_QuitOnClose, false);
        showHook_.watch(form, TWindowRole::Page);
        connect(&form, &ui::TDrillPageForm::backRequested, this, [&main] { ShowPage(main); });
        pages.push_back(&form);
    }
    minimiser_.emplace(main, pages);
}

TApplicationWindows::~TApplicationWindows() {
    hideAll();
    while (!forms_.empty()) {
        forms_.pop_back();
    }
}

TForm1& TApplicationWindows::mainForm() const {
    return static_cast<TForm1&>(*forms_.front());
}

ui::TDrillPageForm& TApplicationWindows::page(std::size_t position) const {
    return *forms_.at(position);
}

void TApplicationWindows::hideAll() {
    for (auto form = forms_.rbegin(); form != forms_.rend(); ++form) {
        (*form)->hide();
    }
}

bool TApplicationWindows::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &mainForm() && event->type() == QEvent::Close) {
        // Ending the loop directly, rather than through quit(), asks no other window for
        // permission to close: every window goes away together, whatever the route.
        hideAll();
        QCoreApplication::exit(0);
    }
    return false;
}

} // namespace app
