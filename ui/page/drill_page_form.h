#pragma once

// The window of one drill page: the same class for all eight pages, built from the page's
// catalogue entry and layout tables (page_description.h). Its own code is its handlers and
// keeping the page state and the boxes in step. It takes the controls it works with from the
// builder once, by the names listed in control_names.h; a name the description lacks fails
// the building of the window (std::logic_error).

#include "drill/catalogue.h"
#include "drill/page_state.h"

#include <QWidget>
#include <array>
#include <cstddef>

class QLineEdit;
class QMenuBar;

namespace ui {

class TTextLabel;
class TPictureBox;
class TResultAnnouncement;

class TDrillPageForm : public QWidget {
    Q_OBJECT

public:
    // Builds the window of the page at a catalogue position, 0 to 7 (any other throws
    // std::out_of_range), hidden, placed by its outer rectangle, with the ticker running and
    // the focus waiting in the row-1 factor box with its text selected. It never shows itself.
    explicit TDrillPageForm(std::size_t position, QWidget* parent = nullptr);

    // The main page's empty menu bar, at the top of the window above the client area, for
    // the application to fill; nullptr on the other pages.
    QMenuBar* MainMenu() const { return mainMenu_; }

    const drill::TDrillPageState& State() const { return state_; }

    // Starts decoding, on threads of their own, the pictures a page shows when it is first
    // opened, at the size its boxes will have on the main screen; its boxes take them from
    // there, so that building the window and decoding its pictures go on side by side.
    static void StartDecodingShownPictures(std::size_t position);

    // Takes the pictures of the page's visible picture boxes now, say while the window manager
    // is still mapping the window, so that its first paint only has to copy them.
    void LoadShownPictures() const;

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Timer1Timer();

signals:
    // The Back button was pressed; the application brings the main page forward.
    void BackRequested();

private:
    // The controls the page's code works with, every one there once the window is built.
    struct TPageControls {
        TTextLabel* title;
        std::array<QLineEdit*, drill::RowsPerPage> factorBoxes;
        std::array<QLineEdit*, drill::RowsPerPage> multiplicandBoxes;
        std::array<QLineEdit*, drill::RowsPerPage> answerBoxes;
        QLineEdit* scoreBox;
        TTextLabel* successMessage;
        TTextLabel* failureMessage;
        TPictureBox* background;
        TPictureBox* successPicture;
        TPictureBox* failurePicture;
    };

    void BindBoxesToState();
    void ShowState();

    const drill::TDrillPageSpec spec_;
    drill::TDrillPageState state_;
    QMenuBar* mainMenu_ = nullptr;
    TPageControls controls_{};
    TResultAnnouncement* resultAnnouncement_ = nullptr;
};

} // namespace ui
