#pragma once

// The main window: the page for 2 with the menu bar that opens every page and ends the program.

#include "ui/drill_page_form.h"

namespace app {

class TApplicationWindows;

class TForm1 : public ui::TDrillPageForm {
    Q_OBJECT
public:
    // windows: all page windows in creation order, this one first; they must outlive the form.
    explicit TForm1(const TApplicationWindows& windows);

public slots:
    void N21Click();
    void N31Click();
    void N41Click();
    void N51Click();
    void N61Click();
    void N71Click();
    void N81Click();
    void N91Click();
    void N1Click();

private:
    void showPageAt(std::size_t position);

    const TApplicationWindows& windows_;
};

} // namespace app
