// Hostile typing on every page, through the real widgets on the offscreen platform: megabyte
// pastes, emoji, combining marks, right-to-left letters, control characters and lone
// surrogates, then Check, Clear and ticks. Every action is timed with the painting it causes
// and the figures are printed; the only time limit is one that catches a hang.

#include "action_clock.h"
#include "app/application_windows.h"
#include "tests/support/offscreen.h"
#include "tests/support/pages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <memory>

using reliability::HangBoundMs;
using reliability::TActionClock;
using test_support::AllBoxNames;
using test_support::Box;
using test_support::Button;
using test_support::Expected;
using test_support::Label;
using test_support::Rows;

namespace {

// Drives real page windows through clipboard, key and mouse events and checks what the boxes show
// against the state the form keeps. A test opens one page with openPage, which stops the page's
// ticker, then sends its events inside TActionClock::Run. After that the verify helpers compare
// boxes, state, messages and pictures. Scores build on a base of 3 plus one for each right answer,
// so 8 right answers give 11. The clocks are reported and held to HangBoundMs last, once the
// behaviour has been checked.
constexpr int Megabyte = 1 << 20;

// Appends whole pieces until the text is long enough, then cuts the surplus; the extra reserve
// covers that overshoot. Length counts UTF-16 units, not bytes: ten digits repeated to 1,048,576
// units take 104,858 copies, of which the last 4 units are cut. The piece must not be empty, or
// the loop would never end for a positive length. The cut takes no notice of surrogate pairs.
QString Repeated(const QString& piece, int length) {
    QString text;
    text.reserve(length + piece.size());
    while (text.size() < length) {
        text += piece;
    }
    text.truncate(length);
    return text;
}

QString LoneSurrogates() {
    // No high surrogate here is directly followed by a low one: 0xD800 is followed by a digit, the
    // two low ones stand in a row, and 0xDBFF ends the string. Reordering the units could form a
    // valid pair and lose the point of the sample.
    return QString(QChar(0xD800)) + QChar(u'1') + QChar(0xDFFF) + QChar(0xDC00) + QChar(0xDBFF);
}

// One key event per character, as a keyboard with every character on it would send; QTest's
// own keyClicks knows only Latin-1.
void TypeInto(QLineEdit& box, const QString& text) {
    // The step is the size of what was just sent, so a surrogate pair moves on by two units and
    // anything else by one.
    for (qsizetype i = 0; i < text.size();) {
        // The bound is tested before the next unit is read, so a high surrogate at the very end
        // goes out alone. The five units of LoneSurrogates therefore make five key events, while
        // an emoji such as U+1F600 makes one.
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1);
        // The key code is unknown, so the box has only the event's text to go by; a carriage
        // return arrives as a character and not as the Enter key.
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, character, Qt::NoModifier);
        i += character.size();
    }
}

// Selecting everything first makes the paste replace the old content instead of adding to it, so
// callers can compare the box with the pasted text alone.
void PasteInto(QLineEdit& box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    box.setFocus(Qt::TabFocusReason);
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
}

void Press(const ui::TDrillPageForm& form, const QString& button) {
    QTest::mouseClick(Button(form, button), Qt::LeftButton);
}

QString ShownTitle(const ui::TDrillPageForm& form) {
    return Label(form, ui::names::Title)->text();
}

// The factors in row order, for verifyCleared when a test has left the factor boxes untouched.
QStringList CatalogueFactors(const drill::TDrillPageSpec& spec) {
    QStringList factors;
    for (const drill::TDrillRow& row : spec.rows) {
        factors << ui::ToQString(row.factor);
    }
    return factors;
}

} // namespace

// Qt Test runs init and cleanup around each data row, so no text, score or picture carries over
// from one row to the next. A slot ending in _data fills the table for the slot of the same name;
// the private helpers are not slots and so are not run as tests.
class HostileTypingTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void megabytePasteIntoEveryBox_data();
    void megabytePasteIntoEveryBox();
    void pastedHostileTextsAreKeptAndCheckedExactly_data();
    void pastedHostileTextsAreKeptAndCheckedExactly();
    void typedHostileTextsKeepBoxesAndScoreInStep_data();
    void typedHostileTextsKeepBoxesAndScoreInStep();
    void keysHeldDownAndButtonsBangedOn_data();
    void keysHeldDownAndButtonsBangedOn();

private:
    ui::TDrillPageForm& openPage(int position);
    void verifyStateMatchesBoxes(const ui::TDrillPageForm& form);
    void verifyCheckedScore(const ui::TDrillPageForm& form, const QString& score);
    void verifyCleared(const ui::TDrillPageForm& form, const QStringList& keptFactors);
    void tick(ui::TDrillPageForm& form, int ticks, TActionClock& clock);

    std::unique_ptr<app::TApplicationWindows> windows_;
};

void HostileTypingTest::init() {
    windows_ = std::make_unique<app::TApplicationWindows>(QStringLiteral("Project1"));
}

// Destroys the windows while the application object still exists; references handed out by
// openPage must not be used after this.
void HostileTypingTest::cleanup() {
    windows_.reset();
}

// The position counts from 0, while the row names in the tables count from Form1. The window is
// shown and made active before it is returned, so that focus and key events have an active window
// to work in.
ui::TDrillPageForm& HostileTypingTest::openPage(int position) {
    ui::TDrillPageForm& form = windows_->Page(static_cast<std::size_t>(position));
    // Ticks come only from the test, so a slow action cannot slip a real one in between.
    test_support::Find<QTimer>(form, ui::names::Ticker)->stop();
    form.show();
    QApplication::setActiveWindow(&form);
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&form);
    return form;
}

// Compares in the state's own string type, text for text, so a character changed or lost on the
// way from box to state fails here. Rows count from 1 in the control names and from 0 in the
// state, hence the index.
void HostileTypingTest::verifyStateMatchesBoxes(const ui::TDrillPageForm& form) {
    const drill::TDrillPageState& state = form.State();
    for (int row = 1; row <= Rows; ++row) {
        const auto index = static_cast<std::size_t>(row - 1);
        QVERIFY(state.factors[index] ==
                ui::FromQString(Box(form, ui::names::FactorBox(row))->text()));
        QVERIFY(state.multiplicands[index] ==
                ui::FromQString(Box(form, ui::names::MultiplicandBox(row))->text()));
        QVERIFY2(state.answers[index] ==
                     ui::FromQString(Box(form, ui::names::AnswerBox(row))->text()),
                 qPrintable(QStringLiteral("answer row %1").arg(row)));
    }
    QVERIFY(state.scoreText == ui::FromQString(Box(form, ui::names::ScoreBox)->text()));
}

// A score of "11" selects the success message and picture, any other score the failure ones. The
// opposite picture is left unchecked, because a failure picture may still be up when a later Check
// is perfect.
void HostileTypingTest::verifyCheckedScore(const ui::TDrillPageForm& form, const QString& score) {
    QCOMPARE(Box(form, ui::names::ScoreBox)->text(), score);
    const bool perfect = score == QStringLiteral("11");
    const QLabel* const message =
        Label(form, perfect ? ui::names::SuccessMessage : ui::names::FailureMessage);
    QCOMPARE(message->text(),
             ui::ToQString(perfect ? drill::SuccessMessage : drill::FailureMessage));
    QVERIFY(test_support::Find<QWidget>(form, perfect ? ui::names::SuccessPicture
                                                      : ui::names::FailurePicture)
                ->isVisible());
}

// Clear is expected to empty the answers and the score but leave the factors, so the caller passes
// what the factor boxes held before, one entry per row with row 1 at index 0. The messages go back
// to a single space, not to an empty string.
void HostileTypingTest::verifyCleared(const ui::TDrillPageForm& form,
                                      const QStringList& keptFactors) {
    for (int row = 1; row <= Rows; ++row) {
        QCOMPARE(Box(form, ui::names::AnswerBox(row))->text(), QString());
        QCOMPARE(Box(form, ui::names::FactorBox(row))->text(), keptFactors[row - 1]);
    }
    QCOMPARE(Box(form, ui::names::ScoreBox)->text(), QString());
    QCOMPARE(Label(form, ui::names::SuccessMessage)->text(), QStringLiteral(" "));
    QCOMPARE(Label(form, ui::names::FailureMessage)->text(), QStringLiteral(" "));
    QVERIFY(!test_support::Find<QWidget>(form, ui::names::SuccessPicture)->isVisible());
    QVERIFY(!test_support::Find<QWidget>(form, ui::names::FailurePicture)->isVisible());
    verifyStateMatchesBoxes(form);
}

// Every title is in the BMP, so turning by UTF-16 units is turning by characters.
void HostileTypingTest::tick(ui::TDrillPageForm& form, int ticks, TActionClock& clock) {
    const QString before = ShownTitle(form);
    for (int i = 0; i < ticks; ++i) {
        // Calls the form's tick handler directly, since openPage has stopped the timer that would
        // otherwise fire it.
        clock.Run([&form] { form.Timer1Timer(); });
    }
    // Each tick moves the first unit of the title to its end, and the remainder handles more ticks
    // than the title has units. With "ABCD" and 3 ticks the shift is 3, giving "D" followed by
    // "ABC". The title must not be empty.
    const auto shift = ticks % before.size();
    QCOMPARE(ShownTitle(form), before.mid(shift) + before.left(shift));
}

void HostileTypingTest::megabytePasteIntoEveryBox_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("piece");
    for (int position = 0; position < static_cast<int>(drill::PageCount); ++position) {
        QTest::addRow("Form%d, a megabyte of digits", position + 1)
            << position << QStringLiteral("0123456789");
    }
    // This piece is 26 UTF-16 units long, and 1,048,576 is 40,329 times 26 plus 22, so the cut
    // falls after the first Hebrew letter and not inside the emoji. A changed piece needs the same
    // sum.
    QTest::addRow("Form1, a megabyte of Cyrillic, emoji and Hebrew")
        << 0 << QStringLiteral("Таблица 😀 умножения שלום ");
}

void HostileTypingTest::megabytePasteIntoEveryBox() {
    QFETCH(int, position);
    QFETCH(QString, piece);
    const drill::TDrillPageSpec& spec = drill::DrillCatalogue()[static_cast<std::size_t>(position)];
    ui::TDrillPageForm& form = openPage(position);
    const QString megabyte = Repeated(piece, Megabyte);
    const QString page = form.objectName();

    TActionClock pastes(page + QStringLiteral(" paste 1 MiB into each of 25 boxes"));
    for (const QString& name : AllBoxNames()) {
        pastes.Run([&] { PasteInto(*Box(form, name), megabyte); });
        // On failure this prints the box's name instead of a megabyte of text.
        QVERIFY2(Box(form, name)->text() == megabyte, qPrintable(name));
    }
    verifyStateMatchesBoxes(form);

    TActionClock checks(page + QStringLiteral(" Check with 1 MiB answers"));
    checks.Run([&] { Press(form, ui::names::CheckButton); });
    // No answer box holds its expected text, so the score is the base of 3 alone.
    verifyCheckedScore(form, QStringLiteral("3"));

    TActionClock retyping(page + QStringLiteral(" type the answer over 1 MiB"));
    for (int row = 1; row <= Rows; ++row) {
        QLineEdit* const box = Box(form, ui::names::AnswerBox(row));
        retyping.Run([&] {
            // Focus given with the Tab reason makes a line edit select its content, so the first
            // typed key replaces the whole megabyte. Without it the answer would be added to the
            // old text.
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(box, Expected(spec, row));
        });
        QCOMPARE(box->text(), Expected(spec, row));
    }
    checks.Run([&] { Press(form, ui::names::CheckButton); });
    verifyCheckedScore(form, QStringLiteral("11"));
    // The picture from the earlier failed Check is expected to stay up beside the success picture
    // until Clear hides both.
    QVERIFY(test_support::Find<QWidget>(form, ui::names::FailurePicture)->isVisible());

    TActionClock clears(page + QStringLiteral(" Clear with 1 MiB factor boxes"));
    clears.Run([&] { Press(form, ui::names::ClearButton); });
    verifyCleared(form, QStringList(Rows, megabyte));

    TActionClock ticks(page + QStringLiteral(" tick"));
    tick(form, 3, ticks);

    // Report runs before the limit is tested, so a clock's figures are printed even when that
    // clock then fails the test.
    for (const TActionClock* clock : {&pastes, &checks, &retyping, &clears, &ticks}) {
        clock->Report();
        QVERIFY2(clock->SlowestMs() < HangBoundMs, qPrintable(clock->Verdict()));
    }
}

namespace {

// Shared by the paste and the typing test, which both fetch "position" and "hostile"; the column
// names here must match the names in their QFETCH lines.
void AddHostileTextColumns() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("hostile");
    // Eight texts, each combined with every page below. The combining sample piles 500 overlay
    // marks onto its last letter, which makes it 506 units long. The look-alike digits read as 10
    // but are other code points than the ASCII digits.
    const std::pair<const char*, QString> texts[] = {
        {"emoji with skin tone, family and flag",
         QStringLiteral("😀👍🏽👨‍👩‍👧‍👦🇷🇺")},
        {"combining marks on digits and letters",
         QStringLiteral("1\u03010\u0308и\u0306") + Repeated(QStringLiteral("\u0336"), 500)},
        {"right-to-left letters and overrides", QStringLiteral("שלום مرحبا \u202E01\u202C \u200F")},
        {"control characters", QStringLiteral("\t\r\n\x01\x1b\x7f") + QChar(u'\0') +
                                   QStringLiteral("\u0085\u2028\u2029")},
        {"lone and reversed surrogates", LoneSurrogates()},
        {"invisible format characters", QStringLiteral("\u200D\u200C\uFEFF\u00AD\u200E\u2060")},
        {"look-alike digits", QStringLiteral("１０ ١٠ ¹⁰ 𝟏𝟎")},
        {"noncharacters and private use", QStringLiteral("\uFFFF\uFFFE\uE000\U0010FFFF\U000F0000")},
    };
    for (int position = 0; position < static_cast<int>(drill::PageCount); ++position) {
        for (const auto& [name, text] : texts) {
            QTest::addRow("Form%d, %s", position + 1, name) << position << text;
        }
    }
}

} // namespace

void HostileTypingTest::pastedHostileTextsAreKeptAndCheckedExactly_data() {
    AddHostileTextColumns();
}

// Odd rows get the right answer with the hostile text after it, even rows the right answer
// alone; the factor, multiplicand and score boxes get the hostile text alone.
void HostileTypingTest::pastedHostileTextsAreKeptAndCheckedExactly() {
    QFETCH(int, position);
    QFETCH(QString, hostile);
    const drill::TDrillPageSpec& spec = drill::DrillCatalogue()[static_cast<std::size_t>(position)];
    ui::TDrillPageForm& form = openPage(position);
    TActionClock actions(form.objectName() + QStringLiteral(" hostile pastes, Check, Clear"));

    for (int row = 1; row <= Rows; ++row) {
        const QString answer = Expected(spec, row) + (row % 2 == 1 ? hostile : QString());
        for (const auto& [name, text] : {std::pair{ui::names::FactorBox(row), hostile},
                                         std::pair{ui::names::MultiplicandBox(row), hostile},
                                         std::pair{ui::names::AnswerBox(row), answer}}) {
            actions.Run([&] { PasteInto(*Box(form, name), text); });
            QVERIFY2(Box(form, name)->text() == text, qPrintable(name));
        }
    }
    // The score box takes typed text too, and the state must follow it; the Check after this has
    // to replace that text with a number.
    actions.Run([&] { PasteInto(*Box(form, ui::names::ScoreBox), hostile); });
    verifyStateMatchesBoxes(form);

    actions.Run([&] { Press(form, ui::names::CheckButton); });
    // The four even rows are right, so 3 + 4 = 7. An odd row starts with the right answer but has
    // text after it, which must count as wrong.
    verifyCheckedScore(form, QStringLiteral("7"));
    // Puts the bare answer into rows 1, 3, 5 and 7, bringing the score to 3 + 8 = 11.
    for (int row = 1; row <= Rows; row += 2) {
        actions.Run([&] { PasteInto(*Box(form, ui::names::AnswerBox(row)), Expected(spec, row)); });
    }
    actions.Run([&] { Press(form, ui::names::CheckButton); });
    verifyCheckedScore(form, QStringLiteral("11"));

    actions.Run([&] { Press(form, ui::names::ClearButton); });
    verifyCleared(form, QStringList(Rows, hostile));
    tick(form, 2, actions);

    actions.Report();
    QVERIFY2(actions.SlowestMs() < HangBoundMs, qPrintable(actions.Verdict()));
}

void HostileTypingTest::typedHostileTextsKeepBoxesAndScoreInStep_data() {
    AddHostileTextColumns();
}

// Typed keys pass Qt's input filter, which may drop some characters; whatever the boxes end
// up showing, the score counts exactly the boxes that show the expected text.
void HostileTypingTest::typedHostileTextsKeepBoxesAndScoreInStep() {
    QFETCH(int, position);
    QFETCH(QString, hostile);
    const drill::TDrillPageSpec& spec = drill::DrillCatalogue()[static_cast<std::size_t>(position)];
    ui::TDrillPageForm& form = openPage(position);
    TActionClock actions(form.objectName() + QStringLiteral(" hostile typing, Check"));

    for (int row = 1; row <= Rows; ++row) {
        QLineEdit* const factor = Box(form, ui::names::FactorBox(row));
        QLineEdit* const answer = Box(form, ui::names::AnswerBox(row));
        actions.Run([&] {
            factor->setFocus(Qt::TabFocusReason);
            TypeInto(*factor, hostile);
        });
        actions.Run([&] {
            answer->setFocus(Qt::TabFocusReason);
            // The hostile text goes first here. If the input filter drops all of it, an odd row
            // ends up showing just the expected answer and counts as right.
            TypeInto(*answer, row % 2 == 1 ? hostile + Expected(spec, row) : Expected(spec, row));
            QTest::keyClick(answer, Qt::Key_Return);
            QTest::keyClick(answer, Qt::Key_Escape);
        });
    }
    verifyStateMatchesBoxes(form);
    // Return and Escape in an answer box must not set off a Check, so the score is still empty.
    QCOMPARE(Box(form, ui::names::ScoreBox)->text(), QString());

    // Counted from what the boxes show before Check is pressed, so the expected score doesn't
    // depend on which characters the filter lets through. If the four even rows match and no odd
    // row does, it is 3 + 4 = 7.
    int matches = 0;
    for (int row = 1; row <= Rows; ++row) {
        matches += Box(form, ui::names::AnswerBox(row))->text() == Expected(spec, row) ? 1 : 0;
    }
    actions.Run([&] { Press(form, ui::names::CheckButton); });
    verifyCheckedScore(form, QString::number(drill::BaseScore + matches));
    verifyStateMatchesBoxes(form);

    actions.Report();
    QVERIFY2(actions.SlowestMs() < HangBoundMs, qPrintable(actions.Verdict()));
}

void HostileTypingTest::keysHeldDownAndButtonsBangedOn_data() {
    test_support::AddPageRows();
}

// A digit held down in an answer box, Enter held in it, Space held on Check, and Check and
// Clear alternated as fast as events arrive.
void HostileTypingTest::keysHeldDownAndButtonsBangedOn() {
    // The table from test_support::AddPageRows names its column "page", not "position" as in the
    // other tables.
    QFETCH(int, page);
    const drill::TDrillPageSpec& spec = drill::DrillCatalogue()[static_cast<std::size_t>(page)];
    ui::TDrillPageForm& form = openPage(page);
    constexpr int Repeats = 2000;
    QLineEdit* const answer = Box(form, ui::names::AnswerBox(1));
    QPushButton* const check = Button(form, ui::names::CheckButton);
    QPushButton* const clear = Button(form, ui::names::ClearButton);

    TActionClock held(form.objectName() + QStringLiteral(" auto-repeated key"));
    answer->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < Repeats; ++i) {
        // Each repeat is a full press and release timed on its own, so the slowest figure is that
        // of a single key click.
        held.Run([&] { QTest::keyClick(answer, Qt::Key_7, Qt::NoModifier); });
    }
    // All 2000 digits must be there, so a length limit or a dropped key would show up here.
    QCOMPARE(answer->text(), QString(Repeats, QChar(u'7')));
    for (int i = 0; i < Repeats; ++i) {
        held.Run([&] { QTest::keyClick(answer, Qt::Key_Return); });
    }
    QCOMPARE(Box(form, ui::names::ScoreBox)->text(), QString());
    verifyStateMatchesBoxes(form);

    check->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < Repeats; ++i) {
        // Space clicks the focused button, so Check runs 2000 times. The score must still be 3:
        // row 1 holds 2000 sevens, the other answers are empty, and repeated Checks must not add
        // up.
        held.Run([&] { QTest::keyClick(check, Qt::Key_Space); });
    }
    verifyCheckedScore(form, QStringLiteral("3"));
    QVERIFY(!test_support::Find<QWidget>(form, ui::names::SuccessPicture)->isVisible());

    // Right answers in all rows make the first Check of the next loop a perfect one. The Clear
    // after it empties them, so later Checks in that loop find no answers.
    for (int row = 1; row <= Rows; ++row) {
        PasteInto(*Box(form, ui::names::AnswerBox(row)), Expected(spec, row));
    }
    TActionClock banged(form.objectName() + QStringLiteral(" Check and Clear alternated"));
    for (int i = 0; i < Repeats; ++i) {
        // Even turns press Check and odd turns Clear. The last turn is 1999, a Clear, which is
        // what verifyCleared relies on; Repeats must therefore stay even.
        banged.Run([&] { QTest::mouseClick(i % 2 == 0 ? check : clear, Qt::LeftButton); });
    }
    // The factor boxes were never edited in this test, so they must still show the catalogue's
    // values.
    verifyCleared(form, CatalogueFactors(spec));

    for (const TActionClock* clock : {&held, &banged}) {
        clock->Report();
        QVERIFY2(clock->SlowestMs() < HangBoundMs, qPrintable(clock->Verdict()));
    }
}

// The helper selects the offscreen platform before it creates the application object, because Qt
// reads that setting when the application starts.
int main(int argc, char* argv[]) {
    return test_support::RunOnOffscreenPlatform<HostileTypingTest>(argc, argv);
}

#include "hostile_typing_test.moc"
