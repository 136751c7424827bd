/*
 * Fills the main window's menu bar from a table pairing each item with a member function, and
 * sends a chosen page's position to the window collection, which builds that page if needed before
 * it is shown.
 */
#include "app/unit1.h"

#include "app/application_windows.h"
#include "app/show_page.h"
#include "drill/catalogue.h"
#include "ui/widgets/main_menu.h"

#include <array>

namespace app {

namespace {

constexpr std::array<ui::TMenuItemSpec<TForm1>, 9> MainMenuItems{{
    {"N21", U"* на 2", &TForm1::N21Click},
    {"N31", U"* на 3", &TForm1::N31Click},
    {"N41", U"* на 4", &TForm1::N41Click},
    {"N51", U"* на 5", &TForm1::N51Click},
    {"N61", U"* на 6", &TForm1::N61Click},
    {"N71", U"* на 7", &TForm1::N71Click},
    {"N81", U"* на 8", &TForm1::N81Click},
    {"N91", U"* на 9", &TForm1::N91Click},
    {"N1", U"Выход", &TForm1::N1Click},
}};

} // namespace

// forms_.front() is still null while this runs, so MainForm() must not be called from here.
TForm1::TForm1(TApplicationWindows& windows) : ui::TDrillPageForm(0), windows_(windows) {
    ui::BuildMenuItems<TForm1>(*MainMenu(), *this, MainMenuItems);
}

void TForm1::ShowPageAt(std::size_t position) {
    ShowPage(windows_.Page(position));
}

void TForm1::N1Click() {
    close();
}

} // namespace app
