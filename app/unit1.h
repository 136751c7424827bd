#pragma once

// The main window: the page for 2 with the menu bar that opens every page and ends the program.

#include "ui/page/drill_page_form.h"

namespace app {

class TApplicationWindows;

class TForm1 : public ui::TDrillPageForm {
    Q_OBJECT
public:
    // windows: the program's windows, this one first, which build a page when the menu asks
    // for it; they must outlive the form.
    explicit TForm1(TApplicationWindows& windows);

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

    TApplicationWindows& windows_;
};

} // namespace app
