#pragma once

// A drill page window as data: its controls from the catalogue entry and the page layout
// tables, in drawing order, with its tab chain, ticker and handler bindings.

#include "drill/catalogue.h"
#include "ui/page/page_layout.h"
#include "ui/page/window_description.h"

namespace ui {

class TDrillPageForm;

// A stand-in typeface may set the messages wider than the designed one did; then the message
// font is set a little narrower, at the same character height, so that on every page each
// message still fits between its label's left edge and the window's right edge instead of
// being cut off. Done once for the run, before the first page is built.
void FitMessagesToEveryPage();

QString TabStopName(const TTabStop& stop);

TWindowSpec<TDrillPageForm> DescribePage(const drill::TDrillPageSpec& spec,
                                         const TPageLayout& layout, int position);

} // namespace ui
