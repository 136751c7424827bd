#pragma once

// The program's windows: the eight page windows, Form1 the main window, and the behaviour that
// ties them together. Form1 is built at once; each of the others is built when it is first
// asked for, or by the background building that BuildHiddenPagesAfterFirstPaint starts.
// Destroying it destroys the windows that exist from Form8 back to Form1.

#include "drill/catalogue.h"
#include "ui/page/drill_page_form.h"
#include "ui/startup/qt_translation.h"
#include "ui/windowing/window_group.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <cstddef>
#include <memory>

namespace app {

class TForm1;

class TApplicationWindows : public QObject {
public:
    // applicationTitle names the program to the desktop (the window class and the program's
    // task-bar entry). Every window joins the program's window group as it is built.
    explicit TApplicationWindows(const QString& applicationTitle);
    ~TApplicationWindows() override;
    TApplicationWindows(const TApplicationWindows&) = delete;
    TApplicationWindows& operator=(const TApplicationWindows&) = delete;

    TForm1& MainForm() const;
    // The window at the given catalogue position, 0 (Form1) to 7 (Form8); a page that does
    // not exist yet is built now, completely, before this returns.
    ui::TDrillPageForm& Page(std::size_t position);
    bool IsBuilt(std::size_t position) const;
    std::size_t Count() const { return forms_.size(); }

    // From the first turn of the event loop after the main window is first painted, builds
    // the pages that do not exist yet, one per turn, in catalogue order. Called once, before
    // or after the main window is shown.
    void BuildHiddenPagesAfterFirstPaint();

    // Shows the main window as the program starts (ui/windowing/window_group.h).
    void ShowMainWindowAtStart();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first of Form2 to Form8 not built yet; Count() when every page exists.
    std::size_t FirstMissingPage() const;
    void BuildNextHiddenPage();
    void HideAll();

    // First, so that Qt's own texts in every window are Russian from the start, and stay so
    // until the last window is gone.
    ui::TQtRussianTexts qtTexts_;
    std::array<std::unique_ptr<ui::TDrillPageForm>, drill::PageCount> forms_;
    std::unique_ptr<ui::windowing::TWindowGroup> group_;
    QTimer hiddenPageBuilder_;
};

} // namespace app
