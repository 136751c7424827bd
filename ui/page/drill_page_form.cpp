#include "ui/page/drill_page_form.h"

#include "drill/title_ticker.h"
#include "ui/accessibility/accessibility_gate.h"
#include "ui/accessibility/result_announcement.h"
#include "ui/base/text_convert.h"
#include "ui/base/when_shown.h"
#include "ui/page/client_area.h"
#include "ui/page/control_builder.h"
#include "ui/page/control_names.h"
#include "ui/page/page_description.h"
#include "ui/widgets/picture_box.h"
#include "ui/widgets/text_label.h"
#include "ui/windowing/window_placement.h"
#include "ui/windowing/windowing_system.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>
#include <array>
#include <stdexcept>

namespace ui {

namespace {

void WriteText(QLineEdit& box, drill::TTextView text) {
    const QString shown = ToQString(text);
    if (box.text() != shown) {
        box.setText(shown);
    }
}

// Everything the client area must show, with the message labels holding their messages, as
// far as the window at its designed size shows it: what reaches past that right edge (a
// message in a typeface wider than the design's, in a frame wider than the design's) is cut
// off there, so the page scrolls only in a window made smaller than designed.
QSize ContentsExtent(const TBuiltControls& built, const TTextLabel& successMessage,
                     const TTextLabel& failureMessage, int designedWidth) {
    QRect extent;
    for (const QWidget* control : built.All()) {
        extent |= control->geometry();
    }
    const auto addMessage = [&](const TTextLabel& label, drill::TTextView message) {
        const int width = TextAdvance(TFontRole::Message, ToQString(message));
        extent |= QRect(label.pos(), QSize(width, label.height()));
    };
    addMessage(successMessage, drill::SuccessMessage);
    addMessage(failureMessage, drill::FailureMessage);
    return {std::min(extent.right() + 1, designedWidth), extent.bottom() + 1};
}

const drill::TDrillPageSpec& SpecAt(std::size_t position) {
    if (position >= drill::PageCount) {
        throw std::out_of_range("no drill page at this position");
    }
    return drill::DrillCatalogue()[position];
}

template <typename TControl>
std::array<TControl*, drill::RowsPerPage> RowControls(const TBuiltControls& built,
                                                      QString (*name)(int row)) {
    std::array<TControl*, drill::RowsPerPage> controls{};
    for (std::size_t row = 0; row < drill::RowsPerPage; ++row) {
        controls[row] = &built.Get<TControl>(name(static_cast<int>(row) + 1));
    }
    return controls;
}

} // namespace

TDrillPageForm::TDrillPageForm(std::size_t position, QWidget* parent)
    : QWidget(parent, Qt::Window), spec_(SpecAt(position)),
      state_(drill::TDrillPageState::ForPage(spec_)) {
    const drill::TDrillPageSpec& spec = spec_;
    const TPageLayout& layout = PageLayout(static_cast<int>(position));
    setObjectName(QString::fromUtf8(spec.name.data(), static_cast<qsizetype>(spec.name.size())));
    setWindowTitle(ToQString(spec.caption));
    // The native window (its frame asked about, and answered while the controls are built) and
    // the client area need no font, so they come first, while the typefaces may still be
    // being listed.
    windowing::AskFrameExtents(*this);
    const TClientArea client = BuildClientArea(*this, layout.window.hasMainMenu);
    FitMessagesToEveryPage();
    setFont(PageFont(TFontRole::Window));
    mainMenu_ = client.menuBar;
    const TBuiltControls built =
        BuildWindow(*client.area, *this, DescribePage(spec, layout, static_cast<int>(position)));
    controls_ = {
        &built.Get<TTextLabel>(names::Title),
        RowControls<QLineEdit>(built, names::FactorBox),
        RowControls<QLineEdit>(built, names::MultiplicandBox),
        RowControls<QLineEdit>(built, names::AnswerBox),
        &built.Get<QLineEdit>(names::ScoreBox),
        &built.Get<TTextLabel>(names::SuccessMessage),
        &built.Get<TTextLabel>(names::FailureMessage),
        &built.Get<TPictureBox>(names::Background),
        &built.Get<TPictureBox>(names::SuccessPicture),
        &built.Get<TPictureBox>(names::FailurePicture),
    };
    const QRect designedClient = layout.window.outer.marginsRemoved(windowing::FrameExtents(*this));
    SetContentsSize(*client.area,
                    ContentsExtent(built, *controls_.successMessage, *controls_.failureMessage,
                                   designedClient.width()));
    BindBoxesToState();
    resultAnnouncement_ = new TResultAnnouncement(this);

    HearFromFirstShowing(*this);
    PlaceWindowFrame(*this, layout.window.outer);
    // Placed once more, by the same rule, when first shown, so that the work area of that
    // moment counts: a panel that appeared after start-up is heeded by a page opened later.
    // Every later showing leaves the window wherever the pupil put it.
    WhenFirstShown(*this, TShowStep::Place,
                   [this, outer = layout.window.outer] { PlaceWindowFrame(*this, outer); });
}

void TDrillPageForm::StartDecodingShownPictures(std::size_t position) {
    // The window does not exist yet: its pictures are decoded for the pixel ratio of the screen
    // it is designed to open on.
    const TPageLayout& layout = PageLayout(static_cast<int>(position));
    const QScreen* screen = QGuiApplication::screenAt(layout.window.outer.center());
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    const auto description = DescribePage(SpecAt(position), layout, static_cast<int>(position));
    for (const auto& [control, onClick] : description.controls) {
        if (control.kind == TControlKind::Picture && !control.hidden) {
            TPictureBox::DecodeAhead(control.picture, control.geometry.size(), ratio);
        }
    }
}

void TDrillPageForm::LoadShownPictures() const {
    for (TPictureBox* const box :
         {controls_.background, controls_.successPicture, controls_.failurePicture}) {
        if (box->isVisibleTo(this)) {
            box->LoadNow();
        }
    }
}

void TDrillPageForm::BindBoxesToState() {
    const auto bind = [this](QLineEdit* box, drill::TText& target) {
        connect(box, &QLineEdit::textChanged, this,
                [&target](const QString& text) { target = FromQString(text); });
    };
    for (std::size_t row = 0; row < drill::RowsPerPage; ++row) {
        bind(controls_.factorBoxes[row], state_.factors[row]);
        bind(controls_.multiplicandBoxes[row], state_.multiplicands[row]);
        bind(controls_.answerBoxes[row], state_.answers[row]);
    }
    bind(controls_.scoreBox, state_.scoreText);
}

void TDrillPageForm::ShowState() {
    for (std::size_t row = 0; row < drill::RowsPerPage; ++row) {
        WriteText(*controls_.answerBoxes[row], state_.answers[row]);
    }
    WriteText(*controls_.scoreBox, state_.scoreText);
    controls_.successMessage->SetTextFollowingSize(ToQString(state_.successText));
    controls_.failureMessage->SetTextFollowingSize(ToQString(state_.failureText));
    controls_.successPicture->setVisible(state_.successPictureShown);
    controls_.failurePicture->setVisible(state_.failurePictureShown);
}

void TDrillPageForm::Button1Click() {
    const drill::TCheckOutcome outcome = drill::CheckAnswers(state_, spec_);
    ShowState();
    const TTextLabel& message = outcome == drill::TCheckOutcome::Success
                                    ? *controls_.successMessage
                                    : *controls_.failureMessage;
    resultAnnouncement_->Announce(ResultText(*controls_.scoreBox, message));
}

void TDrillPageForm::Button2Click() {
    drill::ClearAnswers(state_);
    ShowState();
}

void TDrillPageForm::Button3Click() {
    emit BackRequested();
}

void TDrillPageForm::Timer1Timer() {
    controls_.title->SetTextFittedWhenShown(
        ToQString(drill::RotateTitle(FromQString(controls_.title->text()))));
}

} // namespace ui
