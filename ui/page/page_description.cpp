/*
 * Turns a page's catalogue entry and layout into plain data: a list of controls, a tab order and a
 * timer, from which BuildWindow makes the real widgets. DescribePage fills the list through the
 * Add functions, and the order of pushing matters, because widgets are created in that order and
 * later siblings are drawn over earlier ones. No widget is made here, so
 * StartDecodingShownPictures can use the same description before a window exists. Controls and tab
 * stops meet only through the names in control_names.h, so a stop must name a control that was
 * pushed.
 */
#include "ui/page/page_description.h"

#include "drill/page_state.h"
#include "drill/title_ticker.h"
#include "ui/base/run_once.h"
#include "ui/base/text_convert.h"
#include "ui/media/fonts.h"
#include "ui/media/pictures.h"
#include "ui/page/control_names.h"
#include "ui/page/drill_page_form.h"

namespace ui {

namespace {

using TSpec = TControlSpec<TDrillPageForm>;

// Rows count from 1. The three boxes of a row share its top and height and differ only in their
// span.
QRect RowBox(const TPageLayout& layout, int row, TSpan span) {
    return {span.left, layout.RowTop(row), span.width, EditHeight};
}

QRect BottomBox(const TPageLayout& layout, TSpan span, int height) {
    return {span.left, layout.BottomRowTop(), span.width, height};
}

// The number fills %1 first, then both texts go in together, so a percent sign in the factor
// cannot be taken for a marker. Row 3 with 7 and 4 gives "Пример 3: 7 умножить на 4. "; the space
// at the end is for the box's role, which AddRows appends.
QString RowProblem(const drill::TDrillRow& row, int number) {
    return QStringLiteral("Пример %1: %2 умножить на %3. ")
        .arg(number)
        .arg(ToQString(row.factor), ToQString(row.multiplicand));
}

// Only the corner is given: CreateLabel moves the label there and sizes it by measuring its text.
// With no accessible name, CreateControl leaves the widget's own unset.
TSpec Label(QString name, QPoint topLeft, TFontRole font, TColourRole colour, QString text,
            QString accessibleName = {}) {
    return {{TControlKind::Label, std::move(name), QRect(topLeft, QSize()), font, colour,
             std::move(text), std::move(accessibleName)}};
}

TSpec Edit(QString name, QRect geometry, QString text, QString accessibleName,
           Qt::InputMethodHints inputHints = Qt::ImhNone) {
    TSpec spec{{TControlKind::Edit, std::move(name), geometry, TFontRole::Window,
                TColourRole::Inherited, std::move(text), std::move(accessibleName)}};
    // CreateEdit adds these hints to the box's own, so Qt::ImhNone changes nothing.
    spec.control.inputHints = inputHints;
    return spec;
}

// BuildWindow connects the handler with the form as receiver, and looks the control up as a
// QAbstractButton, so a handler on another kind of control would throw.
TSpec Button(QString name, QRect geometry, QString caption, QString accessibleName,
             void (TDrillPageForm::*onClick)()) {
    return {{TControlKind::Button, std::move(name), geometry, TFontRole::Button,
             TColourRole::Inherited, std::move(caption), std::move(accessibleName)},
            onClick};
}

TSpec Picture(QString name, QRect geometry, TPictureSource source, QString accessibleName,
              bool hidden) {
    return {{TControlKind::Picture, std::move(name), geometry, TFontRole::Window,
             TColourRole::Inherited, QString(), std::move(accessibleName), std::move(source),
             hidden}};
}

// The one picture described as shown, and so the one StartDecodingShownPictures decodes ahead.
void AddBackground(std::vector<TSpec>& controls, const TPageLayout& layout, int position) {
    controls.push_back(Picture(names::Background, layout.pictures.background,
                               {BackgroundPicturePath(position), std::nullopt},
                               QStringLiteral("Фоновая картинка"), false));
}

void AddSigns(std::vector<TSpec>& controls, const TPageLayout& layout) {
    for (int row = 1; row <= static_cast<int>(drill::RowsPerPage); ++row) {
        controls.push_back(Label(names::TimesSign(row),
                                 QPoint(layout.columns.timesLeft, layout.RowTop(row)),
                                 TFontRole::TimesSign, TColourRole::Navy, QStringLiteral("*"),
                                 QStringLiteral("умножить на")));
    }
    // A second loop keeps creation in step with the numbering: row 3 has its "*" in Label4 and its
    // "=" in Label12, after all the "*" signs.
    for (int row = 1; row <= static_cast<int>(drill::RowsPerPage); ++row) {
        controls.push_back(Label(names::EqualsSign(row),
                                 QPoint(layout.columns.equalsLeft, layout.RowTop(row)),
                                 TFontRole::EqualsSign, TColourRole::Navy, QStringLiteral("="),
                                 QStringLiteral("равно")));
    }
}

// Everything here starts hidden or empty; ShowState fills the messages and shows the pictures from
// the page state. As the empty labels say nothing of the room they will need, ContentsExtent
// measures the messages themselves.
void AddFeedback(std::vector<TSpec>& controls, const TPageLayout& layout) {
    const TPicturesAndLabels& pictures = layout.pictures;
    controls.push_back(Picture(names::SuccessPicture, pictures.success,
                               {SuccessPicturePath(), LargestSuccessBox()},
                               QStringLiteral("Картинка: отличный результат, праздник"), true));
    controls.push_back(Picture(names::FailurePicture, pictures.failure,
                               {FailurePicturePath(), LargestFailureBox()},
                               QStringLiteral("Картинка: нужно ещё подучить"), true));
    controls.push_back(Label(names::SuccessMessage, pictures.successLabel, TFontRole::Message,
                             TColourRole::Red, QString()));
    controls.push_back(Label(names::FailureMessage, pictures.failureLabel, TFontRole::Message,
                             TColourRole::Red, QString()));
}

// These texts are set before BindBoxesToState connects the boxes, so they do not reach the page
// state through textChanged; the form makes its starting state from the same spec.
void AddRows(std::vector<TSpec>& controls, const drill::TDrillPageSpec& spec,
             const TPageLayout& layout) {
    for (int row = 1; row <= static_cast<int>(drill::RowsPerPage); ++row) {
        const drill::TDrillRow& problem = spec.rows[static_cast<std::size_t>(row - 1)];
        const QString described = RowProblem(problem, row);
        controls.push_back(Edit(names::FactorBox(row), RowBox(layout, row, layout.columns.factor),
                                ToQString(problem.factor),
                                described + QStringLiteral("Первый множитель")));
        controls.push_back(
            Edit(names::MultiplicandBox(row), RowBox(layout, row, layout.columns.multiplicand),
                 ToQString(problem.multiplicand), described + QStringLiteral("Второй множитель")));
        // A product is digits, so an on-screen keyboard that reads hints opens with them.
        controls.push_back(Edit(names::AnswerBox(row), RowBox(layout, row, layout.columns.answer),
                                QString(), described + QStringLiteral("Ответ"), Qt::ImhDigitsOnly));
    }
}

void AddBottomRow(std::vector<TSpec>& controls, const TPageLayout& layout, int mainMultiplier) {
    const TBottomRow& bottom = layout.bottom;
    controls.push_back(Button(names::ClearButton, BottomBox(layout, bottom.clear, ButtonHeight),
                              QStringLiteral("Очистить"), QStringLiteral("Очистить ответы"),
                              &TDrillPageForm::Button2Click));
    // A layout without a back span gets no Back button, and its tab order must then have no Back
    // stop, or ChainTabOrder throws std::logic_error.
    if (bottom.back) {
        controls.push_back(
            Button(names::BackButton, BottomBox(layout, *bottom.back, ButtonHeight),
                   QStringLiteral("Назад"),
                   QStringLiteral("Назад, к таблице умножения на %1").arg(mainMultiplier),
                   &TDrillPageForm::Button3Click));
    }
    controls.push_back(Button(names::CheckButton, BottomBox(layout, bottom.check, ButtonHeight),
                              QStringLiteral("Проверить"), QStringLiteral("Проверить ответы"),
                              &TDrillPageForm::Button1Click));
    controls.push_back(Edit(names::ScoreBox, BottomBox(layout, bottom.score, EditHeight), QString(),
                            QStringLiteral("Оценка")));
}

} // namespace

// Both messages share one font role on all pages, so each is paired with the narrowest room it has
// anywhere. The form calls this before BuildWindow, because CreateLabel gives a label its font
// when it is created.
void FitMessagesToEveryPage() {
    RunOnce([] {
        FitRoleTo(TFontRole::Message,
                  {{ToQString(drill::SuccessMessage), NarrowestSuccessMessageRoom()},
                   {ToQString(drill::FailureMessage), NarrowestFailureMessageRoom()}});
    });
}

QString TabStopName(const TTabStop& stop) {
    switch (stop.kind) {
    case TStopKind::Factor:
        return names::FactorBox(stop.row);
    case TStopKind::Multiplicand:
        return names::MultiplicandBox(stop.row);
    case TStopKind::Answer:
        return names::AnswerBox(stop.row);
    case TStopKind::Check:
        return names::CheckButton;
    case TStopKind::Score:
        return names::ScoreBox;
    case TStopKind::Clear:
        return names::ClearButton;
    case TStopKind::Back:
        return names::BackButton;
    }
    // Reached only by a kind outside the enumerators above. No control is pushed under an empty
    // name, so building the window would then fail in ChainTabOrder.
    return {};
}

TWindowSpec<TDrillPageForm> DescribePage(const drill::TDrillPageSpec& spec,
                                         const TPageLayout& layout, int position) {
    TWindowSpec<TDrillPageForm> window{
        {}, {}, {names::Ticker, drill::TitleTickerPeriodMs, &TDrillPageForm::Timer1Timer}};
    auto& controls = window.controls;
    AddBackground(controls, layout, position);
    // A screen reader hears the title's words, not the ticker's rotation of the moment.
    const QString title = ToQString(spec.title);
    // The label keeps the title's outer spaces, since Timer1Timer rotates the label's own text and
    // they are part of the ticker; only the accessible name is trimmed.
    controls.push_back(Label(names::Title, layout.pictures.title,
                             position == 0 ? TFontRole::MainTitle : TFontRole::Title,
                             TColourRole::Red, title, title.trimmed()));
    AddSigns(controls, layout);
    AddFeedback(controls, layout);
    AddRows(controls, spec, layout);
    // The multiplier comes from the first catalogue entry, not from this page's, because Back
    // leads to the main page.
    AddBottomRow(controls, layout, drill::DrillCatalogue()[0].multiplier);
    // The first stop gets the waiting focus. Names are looked up only after all controls are
    // built, so the tab order is free to differ from the drawing order.
    for (const TTabStop& stop : layout.tabOrder) {
        window.tabOrder.push_back(TabStopName(stop));
    }
    return window;
}

} // namespace ui
