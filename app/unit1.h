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
    // The page items' handlers, bound by these names in the menu's table; each carries the
    // position of the page its item opens to the one way of opening it.
    void N21Click() { ShowPageAt(0); }
    void N31Click() { ShowPageAt(1); }
    void N41Click() { ShowPageAt(2); }
    void N51Click() { ShowPageAt(3); }
    void N61Click() { ShowPageAt(4); }
    void N71Click() { ShowPageAt(5); }
    void N81Click() { ShowPageAt(6); }
    void N91Click() { ShowPageAt(7); }
    void N1Click();

private:
    void ShowPageAt(std::size_t position);

    TApplicationWindows& windows_;
};

} // namespace app
