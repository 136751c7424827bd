#pragma once

// The page window classes by their design names. Form1, the main window, belongs to the
// application (it adds the menu); Form2 to Form8 are the drill page at their catalogue
// position and nothing more.

#include "ui/drill_page_form.h"

namespace ui {

template <int Position>
class TDrillPageAt : public TDrillPageForm {
public:
    explicit TDrillPageAt(QWidget* parent = nullptr)
        : TDrillPageForm(drill::DrillCatalogue()[Position], parent) {}
};

using TForm2 = TDrillPageAt<1>;
using TForm3 = TDrillPageAt<2>;
using TForm4 = TDrillPageAt<3>;
using TForm5 = TDrillPageAt<4>;
using TForm6 = TDrillPageAt<5>;
using TForm7 = TDrillPageAt<6>;
using TForm8 = TDrillPageAt<7>;

} // namespace ui
