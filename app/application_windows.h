#pragma once

// The program's windows: the eight page windows created hidden in catalogue order, Form1 the
// main window, and the behaviour that ties them together. Destroying it destroys the windows
// from Form8 back to Form1.

#include "app/window_group_minimiser.h"
#include "app/window_show_hook.h"
#include "ui/drill_page_form.h"

#include <QObject>
#include <QString>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace app {

class TForm1;

class TApplicationWindows : public QObject {
public:
    // applicationTitle names the program to the desktop (the window class and the main
    // window's task-bar text).
    explicit TApplicationWindows(const QString& applicationTitle);
    ~TApplicationWindows() override;
    TApplicationWindows(const TApplicationWindows&) = delete;
    TApplicationWindows& operator=(const TApplicationWindows&) = delete;

    TForm1& mainForm() const;
    // The window at the given catalogue position, 0 (Form1) to 7 (Form8).
    ui::TDrillPageForm& page(std::size_t position) const;
    std::size_t count() const { return forms_.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hideAll();

    TWindowShowHook showHook_;
    std::vector<std::unique_ptr<ui::TDrillPageForm>> forms_;
    std::optional<TWindowGroupMinimiser> minimiser_;
};

} // namespace app
