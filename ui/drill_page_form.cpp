#include "ui/drill_page_form.h"

#include "drill/title_ticker.h"
#include "ui/client_area.h"
#include "ui/control_builder.h"
#include "ui/control_names.h"
#include "ui/first_show.h"
#include "ui/page_description.h"
#include "ui/result_announcement.h"
#include "ui/text_convert.h"
#include "ui/text_label.h"
#include "ui/window_frame.h"

#include <QLineEdit>
#include <algorithm>
#include <utility>

namespace ui {

namespace {

template <typename TChild>
TChild* Child(const QWidget& parent, const QString& name) {
    return parent.findChild<TChild*>(name, Qt::FindDirectChildrenOnly);
}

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
QSize ContentsExtent(const QWidget& clientArea, int designedWidth) {
    QRect extent;
    for (const QWidget* child : clientArea.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        extent |= child->geometry();
    }
    // The messages and their font are the same on every page, so they are measured once.
    static const auto [successWidth, failureWidth] = [] {
        const QFontMetrics metrics(PageFont(TFontRole::Message));
        return std::pair(metrics.horizontalAdvance(ToQString(drill::SuccessMessage)),
                         metrics.horizontalAdvance(ToQString(drill::FailureMessage)));
    }();
    const auto addMessage = [&](const QString& name, int width) {
        if (const auto* label = Child<QWidget>(clientArea, name)) {
            extent |= QRect(label->pos(), QSize(width, label->height()));
        }
    };
    addMessage(names::SuccessMessage, successWidth);
    addMessage(names::FailureMessage, failureWidth);
    return {std::min(extent.right() + 1, designedWidth), extent.bottom() + 1};
}

} // namespace

TDrillPageForm::TDrillPageForm(const drill::TDrillPageSpec& spec, QWidget* parent)
    : QWidget(parent, Qt::Window), spec_(spec), state_(drill::TDrillPageState::ForPage(spec)) {
    const int position = spec.multiplier - drill::DrillCatalogue()[0].multiplier;
    const TPageLayout& layout = PageLayout(position);
    setObjectName(QString::fromUtf8(spec.name.data(), static_cast<qsizetype>(spec.name.size())));
    setWindowTitle(ToQString(spec.caption));
    setFont(PageFont(TFontRole::Window));
    // Answered while the controls are built.
    AskFrameExtents(*this);

    const TClientArea client = BuildClientArea(*this, layout.window.hasMainMenu);
    mainMenu_ = client.menuBar;
    clientArea_ = client.area;
    BuildWindow(*clientArea_, *this, DescribePage(spec, layout, position));
    const QRect designedClient = layout.window.outer.marginsRemoved(WindowFrameExtents(*this));
    SetContentsSize(*clientArea_, ContentsExtent(*clientArea_, designedClient.width()));

    title_ = Child<TTextLabel>(*clientArea_, names::Title);
    successMessage_ = Child<TTextLabel>(*clientArea_, names::SuccessMessage);
    failureMessage_ = Child<TTextLabel>(*clientArea_, names::FailureMessage);
    successPicture_ = Child<TPictureBox>(*clientArea_, names::SuccessPicture);
    failurePicture_ = Child<TPictureBox>(*clientArea_, names::FailurePicture);
    scoreBox_ = Child<QLineEdit>(*clientArea_, names::ScoreBox);
    for (int row = 1; row <= static_cast<int>(drill::RowsPerPage); ++row) {
        answerBoxes_[static_cast<std::size_t>(row - 1)] =
            Child<QLineEdit>(*clientArea_, names::AnswerBox(row));
    }
    BindBoxesToState();
    resultAnnouncement_ = new TResultAnnouncement(this);

    PlaceWindowFrame(*this, layout.window.outer);
    // Placed once more, by the same rule, when first shown, so that the work area of that
    // moment counts: a panel that appeared after start-up is heeded by a page opened later.
    // Every later showing leaves the window wherever the pupil put it.
    WhenFirstShown(*this, [this, outer = layout.window.outer] { PlaceWindowFrame(*this, outer); });
}

void TDrillPageForm::BindBoxesToState() {
    const auto bind = [this](const QString& name, drill::TText& target) {
        if (auto* const box = Child<QLineEdit>(*clientArea_, name)) {
            connect(box, &QLineEdit::textChanged, this,
                    [&target](const QString& text) { target = FromQString(text); });
        }
    };
    for (int row = 1; row <= static_cast<int>(drill::RowsPerPage); ++row) {
        const auto index = static_cast<std::size_t>(row - 1);
        bind(names::FactorBox(row), state_.factors[index]);
        bind(names::MultiplicandBox(row), state_.multiplicands[index]);
        bind(names::AnswerBox(row), state_.answers[index]);
    }
    bind(names::ScoreBox, state_.scoreText);
}

void TDrillPageForm::ShowState() {
    for (std::size_t row = 0; row < drill::RowsPerPage; ++row) {
        WriteText(*answerBoxes_[row], state_.answers[row]);
    }
    WriteText(*scoreBox_, state_.scoreText);
    successMessage_->SetTextFollowingSize(ToQString(state_.successText));
    failureMessage_->SetTextFollowingSize(ToQString(state_.failureText));
    successPicture_->setVisible(state_.successPictureShown);
    failurePicture_->setVisible(state_.failurePictureShown);
}

void TDrillPageForm::Button1Click() {
    drill::CheckAnswers(state_, spec_);
    ShowState();
    const bool perfect = state_.scoreText == drill::PerfectScoreText;
    resultAnnouncement_->Announce(
        ResultText(*scoreBox_, perfect ? *successMessage_ : *failureMessage_));
}

void TDrillPageForm::Button2Click() {
    drill::ClearAnswers(state_);
    ShowState();
}

void TDrillPageForm::Button3Click() {
    emit backRequested();
}

void TDrillPageForm::Timer1Timer() {
    title_->SetTextFittedWhenShown(ToQString(drill::RotateTitle(FromQString(title_->text()))));
}

} // namespace ui
