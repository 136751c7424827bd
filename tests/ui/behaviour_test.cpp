// A page at work, driven as a pupil drives it: clicks into the boxes, typed keys, clicks on
// the buttons. Check and Clear, the state staying in step with the boxes, the ticker, the
// drawing order and what repaints on a tick.

#include "tests/support/offscreen.h"
#include "tests/support/pages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Drives pages through synthetic mouse and key events and compares what the controls show with the
// expected texts, visibility, geometry and page state. The helpers find controls by object name,
// so the cases speak of boxes by number: 1 to 8 are the first factors, 9 to 16 the second, 17 to
// 24 the answers and 25 the score. Cases that type or click show the page active first, while
// ticker cases may call the timer's handler directly instead of waiting a second. TPaintCounter
// watches repaints and has to be attached once earlier painting has settled. Each case builds its
// own page, so nothing carries over between them.
QString Text(drill::TTextView text) {
    return QString::fromStdU32String(std::u32string(text));
}

QLineEdit& Box(const QWidget& page, int number) {
    return test_support::ControlAs<QLineEdit>(page, QString("Edit%1").arg(number));
}

// Replaces whatever the box held: the click near its right edge focuses it, then the old text is
// selected and deleted. An empty text sends no further keys and leaves the box empty.
void TypeInto(QLineEdit& box, const QString& text) {
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 3, box.height() / 2));
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    // One key event per character, carrying the character, as a keyboard layout sends it;
    // QTest's own helpers only know ASCII.
    for (const QChar character : text) {
        // The character travels in the event's text, which is what QLineEdit inserts, so the
        // unknown key code does no harm. sendEvent delivers at once, so the events may live on the
        // stack.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(&box, &press);
        QApplication::sendEvent(&box, &release);
    }
}

void Click(const QWidget& page, const QString& button) {
    QTest::mouseClick(&test_support::Control(page, button), Qt::LeftButton);
}

// Anything that is not a line edit is cast to QLabel unchecked, so pass only the names of boxes
// and labels.
QString Shown(const QWidget& page, const QString& name) {
    const QWidget& control = test_support::Control(page, name);
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
        return edit->text();
    }
    return static_cast<const QLabel&>(control).text();
}

// isVisible also depends on the parents, so on a page that is not shown this is false even for a
// picture that is not hidden itself.
bool Visible(const QWidget& page, const QString& name) {
    return test_support::Control(page, name).isVisible();
}

// Counts the paint events every widget of a window receives.
class TPaintCounter : public QObject {
public:
    // Only the descendants that exist now are watched, not the window itself nor widgets created
    // later.
    explicit TPaintCounter(QWidget& window) {
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            widget->installEventFilter(this);
        }
    }
    // A set of object names: it tells which widgets painted, not how often.
    QSet<QString> painted;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted << object->objectName();
        }
        // False passes the event on, so the widgets still paint as usual.
        return false;
    }
};

} // namespace

class TBehaviourTest : public QObject {
    Q_OBJECT

private slots:
    void checkScoresTypedAnswers_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("score");
        QTest::addColumn<bool>("success");
        // The expected scores are 3 plus one for each right answer: none gives 3, seven give 10
        // and eight give 11.
        QTest::newRow("Form1 nothing typed") << 0 << QStringList(8, "") << "3" << false;
        QTest::newRow("Form1 all right")
            << 0 << QStringList{"10", "6", "14", "18", "4", "8", "12", "16"} << "11" << true;
        QTest::newRow("Form4 seven right, row 8 wrong")
            << 3 << QStringList{"15", "25", "45", "10", "35", "40", "30", "21"} << "10" << false;
        // Answers are compared as text, not as numbers: "045", "27 " and " 54" fail although their
        // values are right, which leaves five right answers and a score of 3 + 5 = 8.
        QTest::newRow("Form8 leading zero and spaces count as wrong")
            << 7 << QStringList{"045", "27 ", " 54", "18", "72", "36", "63", "81"} << "8" << false;
        QTest::newRow("Form5 all right")
            << 4 << QStringList{"36", "12", "42", "54", "24", "30", "18", "48"} << "11" << true;
    }

    void checkScoresTypedAnswers() {
        QFETCH(int, page);
        QFETCH(QStringList, answers);
        QFETCH(QString, score);
        QFETCH(bool, success);
        const auto form = test_support::MakePage(page);
        QVERIFY(test_support::ShowActive(*form));
        for (int row = 1; row <= 8; ++row) {
            TypeInto(Box(*form, 16 + row), answers[row - 1]);
        }
        Click(*form, "Button1");
        QCOMPARE(Box(*form, 25).text(), score);
        // On a page checked for the first time the message that does not apply is still empty; it
        // turns into a single space only through Clear.
        QCOMPARE(Shown(*form, "Label18"), success ? Text(drill::SuccessMessage) : QString());
        QCOMPARE(Shown(*form, "Label19"), success ? QString() : Text(drill::FailureMessage));
        QCOMPARE(Visible(*form, "Image2"), success);
        QCOMPARE(Visible(*form, "Image3"), !success);
        QVERIFY(Visible(*form, "Image1"));
        // Check must leave the answers exactly as typed, stray spaces and leading zeros included.
        for (int row = 1; row <= 8; ++row) {
            QCOMPARE(Box(*form, 16 + row).text(), answers[row - 1]);
        }
    }

    void checkAddsFeedbackUntilClearTakesItAway() {
        const auto form = test_support::MakePage(1);
        QVERIFY(test_support::ShowActive(*form));
        QVERIFY(!Visible(*form, "Image2") && !Visible(*form, "Image3"));
        const QStringList right{"15", "9", "6", "24", "18", "27", "12", "21"};
        // Row 1 is 3 times 5. With 7 in the box the product would be 35, yet 15 still counts as
        // right below.
        TypeInto(Box(*form, 1), "7"); // a typed-over factor changes neither problem nor score
        for (int row = 1; row <= 8; ++row) {
            TypeInto(Box(*form, 16 + row), row == 3 ? "7" : right[row - 1]);
        }
        Click(*form, "Button1");
        QCOMPARE(Box(*form, 25).text(), QString("10"));
        // Box 19 is 16 + 3, the one wrong answer; correcting it lifts the score from 10 to 11.
        TypeInto(Box(*form, 19), "6");
        Click(*form, "Button1");
        QCOMPARE(Box(*form, 25).text(), QString("11"));
        // The second Check adds the success picture and message without removing the failure ones
        // of the first.
        QVERIFY(Visible(*form, "Image2") && Visible(*form, "Image3"));
        QCOMPARE(Shown(*form, "Label18"), Text(drill::SuccessMessage));
        QCOMPARE(Shown(*form, "Label19"), Text(drill::FailureMessage));

        Click(*form, "Button2");
        for (int row = 1; row <= 8; ++row) {
            QVERIFY(Box(*form, 16 + row).text().isEmpty());
        }
        QVERIFY(Box(*form, 25).text().isEmpty());
        QVERIFY(!Visible(*form, "Image2") && !Visible(*form, "Image3"));
        // Clear writes one space into the message labels, so a comparison with an empty string
        // would fail here.
        QCOMPARE(Shown(*form, "Label18"), QString(" "));
        QCOMPARE(Shown(*form, "Label19"), QString(" "));
        // Clear empties the answers and the score only: the typed-over 7 stays and is not set back
        // to 3.
        QCOMPARE(Box(*form, 1).text(), QString("7"));
        QCOMPARE(Box(*form, 9).text(), QString("5"));
        QVERIFY(Visible(*form, "Image1"));
    }

    void typingInAnyBoxKeepsTheStateInStep() {
        const auto form = test_support::MakePage(6);
        QVERIFY(test_support::ShowActive(*form));
        for (int number = 1; number <= 25; ++number) {
            // Every box gets a text of its own, so two boxes wired to each other's state fields
            // would show up. The letter я also takes a non-ASCII character through the whole way.
            TypeInto(Box(*form, number), QString("%1я").arg(number));
        }
        const drill::TDrillPageState& state = form->State();
        // State rows count from 0 and boxes from 1: row 0 belongs to boxes 1, 9 and 17.
        for (std::size_t row = 0; row < 8; ++row) {
            QCOMPARE(Text(state.factors[row]), QString("%1я").arg(row + 1));
            QCOMPARE(Text(state.multiplicands[row]), QString("%1я").arg(row + 9));
            QCOMPARE(Text(state.answers[row]), QString("%1я").arg(row + 17));
        }
        QCOMPARE(Text(state.scoreText), QString("25я"));
        // Answers such as "17я" are all wrong, so the score is 3. It replaces the typed "25я" in
        // the box and in the state alike, so a score written by the program has to reach the state
        // too.
        Click(*form, "Button1");
        QCOMPARE(Box(*form, 25).text(), QString("3"));
        QCOMPARE(Text(form->State().scoreText), QString("3"));
    }

    void theFailureMessageWidensItsLabelOnOneLine() {
        const auto form = test_support::MakePage(0);
        QVERIFY(test_support::ShowActive(*form));
        const QWidget& label = test_support::Control(*form, "Label19");
        // Taken before the click, since the label may grow but must not move.
        const QPoint corner = label.pos();
        Click(*form, "Button1");
        QCOMPARE(label.pos(), corner);
        QCOMPARE(label.height(), 24);
        const QFontMetrics metrics(label.font());
        QVERIFY(label.width() >= metrics.horizontalAdvance(Text(drill::FailureMessage)));
        QVERIFY(!static_cast<const QLabel&>(label).wordWrap());
    }

    void writingTheSameResultAgainChangesNothing() {
        const auto form = test_support::MakePage(2);
        QVERIFY(test_support::ShowActive(*form));
        Click(*form, "Button1");
        QLineEdit& score = Box(*form, 25);
        // Focus by Tab selects the whole text of a line edit. That selection is the probe: setting
        // the text again, even to the same value, would drop it.
        score.setFocus(Qt::TabFocusReason);
        QCOMPARE(score.selectedText(), QString("3"));
        const QRect messageBox = test_support::Control(*form, "Label19").geometry();
        // The key goes straight to the button and leaves the focus on the score box; a focus
        // change could clear the selection by itself and spoil the test.
        QTest::keyClick(&test_support::Control(*form, "Button1"), Qt::Key_Space);
        QCOMPARE(score.selectedText(), QString("3"));
        QCOMPARE(test_support::Control(*form, "Label19").geometry(), messageBox);
    }

    void backAsksForTheMainPageAndNavigatesNowhere() {
        const auto form = test_support::MakePage(5);
        QVERIFY(test_support::ShowActive(*form));
        QSignalSpy back(form.get(), &ui::TDrillPageForm::BackRequested);
        Click(*form, "Button3");
        QCOMPARE(back.count(), 1);
        QVERIFY(form->isVisible());
    }

    void tickerRunsFromCreationEvenHidden() {
        const auto form = test_support::MakePage(3);
        const auto* const timer = test_support::Find<QTimer>(*form, "Timer1");
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        QVERIFY(!form->isVisible());
        const QString start = Shown(*form, "Label1");
        // The limit leaves room for two intervals of 1000 ms, but the polling is much finer than
        // one interval, so the text is caught after a single step.
        QTRY_VERIFY_WITH_TIMEOUT(Shown(*form, "Label1") != start, 2500);
        // One tick moves the first character to the end, as "Таблица" becomes "аблицаТ".
        QCOMPARE(Shown(*form, "Label1"), start.mid(1) + start.front());
    }

    void tickerRotatesTheMainTitleAndTheLabelFollows_data() {
        QTest::addColumn<bool>("onScreen");
        QTest::newRow("on screen, fitted at each tick") << true;
        QTest::newRow("hidden, fitted when shown") << false;
    }

    void tickerRotatesTheMainTitleAndTheLabelFollows() {
        QFETCH(bool, onScreen);
        const auto form = test_support::MakePage(0);
        auto& title = test_support::ControlAs<QLabel>(*form, "Label1");
        const QString start = title.text();
        // 17 characters of words and 37 trailing spaces make 54, so 54 ticks bring the title round
        // to its start.
        QCOMPARE(start.size(), 54);
        const QPoint corner = title.pos();
        const int fullWidth = title.width();
        // For a page on screen show() changes nothing and the tick itself must fit the label; for
        // a hidden page the fitting is left to show().
        const auto tickAndShow = [&] {
            form->Timer1Timer();
            form->show();
        };
        if (onScreen) {
            form->show();
        }
        tickAndShow();
        QVERIFY(title.text().startsWith(QString("аблица")));
        QVERIFY(title.text().endsWith(QString("Т")));
        QCOMPARE(title.text().size(), 54);
        QCOMPARE(title.pos(), corner);
        QCOMPARE(title.size(), title.sizeHint());
        // Starts at 1 because one tick is already done: 53 more complete the 54. Each round hides
        // the page, and only the on-screen row shows it again before the tick.
        for (int tick = 1; tick < 54; ++tick) {
            form->hide();
            if (onScreen) {
                form->show();
            }
            tickAndShow();
            QCOMPARE(title.size(), title.sizeHint());
        }
        QCOMPARE(title.text(), start);
        // The width was read before the first showing, so a full turn must also bring back the
        // size the page was built with.
        QCOMPARE(title.width(), fullWidth);
    }

    void aTickRepaintsOnlyTheTitle() {
        const auto form = test_support::MakePage(1);
        QVERIFY(test_support::ShowActive(*form));
        // Lets the painting caused by the first showing finish, or it would be counted as the
        // tick's.
        QTest::qWait(50);
        TPaintCounter counter(*form);
        form->Timer1Timer();
        QTRY_VERIFY(counter.painted.contains("Label1"));
        // The title may be painted first; this gives any other widget the time to betray itself.
        QTest::qWait(50);
        // ClientArea is allowed because it is the parent beneath the label, and Qt may paint a
        // parent's background under a changed child.
        QVERIFY2((counter.painted - QSet<QString>{"Label1", "ClientArea"}).isEmpty(),
                 qPrintable(QStringList(counter.painted.values()).join(' ')));
    }

    void aHiddenPageTickPaintsNothing() {
        const auto form = test_support::MakePage(1);
        QVERIFY(test_support::ShowActive(*form));
        form->hide();
        // Attached after hiding, so that only paints following the tick can be recorded.
        TPaintCounter counter(*form);
        form->Timer1Timer();
        QTest::qWait(50);
        QVERIFY(counter.painted.isEmpty());
    }

    void drawingOrderFollowsTheDesign_data() { test_support::AddPageRows(); }

    void drawingOrderFollowsTheDesign() {
        QFETCH(int, page);
        const auto form = test_support::MakePage(page);
        // Qt stacks sibling widgets in the order of their parent's child list, the last one on
        // top, so an index serves as the height in the stack.
        const QObjectList& children = test_support::Control(*form, "ClientArea").children();
        const auto stack = [&](const QString& name) {
            return children.indexOf(&test_support::Control(*form, name));
        };
        // From bottom to top: the background and title, Label2 to Label9, Label10 to Label17, then
        // the result pictures and messages.
        QStringList order{"Image1", "Label1"};
        for (int row = 1; row <= 8; ++row) {
            order << QString("Label%1").arg(1 + row);
        }
        for (int row = 1; row <= 8; ++row) {
            order << QString("Label%1").arg(9 + row);
        }
        order << "Image2"
              << "Image3"
              << "Label18"
              << "Label19";
        // Comparing neighbours is enough, since the order of the whole list follows from its
        // pairs.
        for (int i = 1; i < order.size(); ++i) {
            QVERIFY2(stack(order[i - 1]) < stack(order[i]), qPrintable(order[i]));
        }
        // Boxes and buttons must lie above the topmost label, which could otherwise cover them
        // when it widens. Their order among themselves is left open.
        for (const QWidget* control : form->findChildren<QWidget*>()) {
            if (qobject_cast<const QLineEdit*>(control) ||
                qobject_cast<const QPushButton*>(control)) {
                QVERIFY2(children.indexOf(control) > stack("Label19"),
                         qPrintable(control->objectName()));
            }
        }
    }
};

int main(int argc, char* argv[]) {
    return test_support::RunOnOffscreenPlatform<TBehaviourTest>(argc, argv);
}
#include "behaviour_test.moc"
