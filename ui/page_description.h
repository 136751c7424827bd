#pragma once

// A drill page window as data: its controls from the catalogue entry and the page layout
// tables, in drawing order, with its tab chain, ticker and handler bindings.

#include "drill/catalogue.h"
#include "ui/page_layout.h"
#include "ui/window_description.h"

namespace ui {

class TDrillPageForm;

QString TabStopName(const TTabStop& stop);

TWindowSpec<TDrillPageForm> DescribePage(const drill::TDrillPageSpec& spec,
                                         const TPageLayout& layout, int position);

} // namespace ui
