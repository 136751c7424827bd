// Where the focus goes and what the keys do on a page: the tab chain of each page with its
// quirks, both ways round; the first and later activations; Enter, Space, Escape and the
// arrow keys in edit boxes and on buttons.

#include "tests/support/offscreen.h"
#include "tests/support/pages.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// The tab order tables of the page design, spelled out: F = factor box, M = multiplicand box,
// A = answer box, with the row number.
const char* const TabOrders[8] = {
    "F1 F2 F3 F4 F5 F6 F7 F8 M1 M2 M3 M4 M5 M6 M7 M8 A1 A2 A3 A4 A5 A6 A8 A7 Check Score Clear",
    "F1 F2 F3 F4 F5 F6 F7 F8 M1 M2 M3 M4 M5 M6 M7 M8 A1 A2 A3 A4 A5 A6 A7 A8 Check Score Clear "
    "Back",
    "F1 F2 F3 F4 F5 F6 F7 F8 M1 M2 M3 M4 M5 M6 M7 M8 A1 A2 A3 A4 A5 A6 A7 A8 Check Score Clear "
    "Back",
    "F1 F2 F3 F4 F5 F7 F8 M1 F6 M2 M3 M4 M5 M6 M7 M8 A1 A2 A3 A5 A6 A8 Score A4 A7 Check Clear "
    "Back",
    "F1 F2 F3 F4 F5 F6 F7 F8 M1 M2 M3 M4 M5 M6 M7 M8 A1 A2 A3 A4 A5 A6 A7 A8 Score Check Clear "
    "Back",
    "F1 F2 F3 F4 F5 F6 F7 F8 M1 M2 M3 M4 M5 M7 M8 M6 A1 A2 A3 A4 A5 A6 A7 A8 Score Check Clear "
    "Back",
    "F1 F2 F3 F4 F5 F6 F7 F8 M1 M2 M3 M4 M5 M6 M7 M8 A1 A2 A3 A4 A5 A6 A7 A8 Score Check Clear "
    "Back",
    "F1 F2 F3 F4 F5 F6 F7 F8 A1 M1 M2 M3 M4 M5 M6 M7 M8 A2 A3 A4 A5 A6 A7 A8 Score Check Clear "
    "Back",
};

// Turns one stop of the tables into the object name of its control. The edit boxes are numbered in
// blocks of eight, factors from 1, multiplicands from 9 and answers from 17, so "F3" gives Edit3,
// "M3" gives 8 + 3 = Edit11 and "A3" gives 16 + 3 = Edit19.
QString ControlName(const QString& stop) {
    // The word stops have to be matched before the letter is looked at. A word that got through to
    // the arithmetic below would parse as row 0 with the offset 16 and come out as Edit16, which
    // is the last multiplicand box.
    if (stop == "Check") {
        return "Button1";
    }
    if (stop == "Clear") {
        return "Button2";
    }
    if (stop == "Back") {
        return "Button3";
    }
    if (stop == "Score") {
        return "Edit25";
    }
    const int row = stop.mid(1).toInt();
    const int offset = stop[0] == 'F' ? 0 : stop[0] == 'M' ? 8 : 16;
    return QString("Edit%1").arg(offset + row);
}

// The page index starts at 0, so 3 stands for Form4, and it must stay below 8, the length of the
// table.
QStringList ExpectedChain(int page) {
    QStringList names;
    // split keeps empty parts, so exactly one space may stand between two stops. That is why a
    // table line that continues with "Back" ends in a space.
    for (const QString& stop : QString(TabOrders[page]).split(' ')) {
        names << ControlName(stop);
    }
    return names;
}

// With nothing focused this gives a text instead of reading through a null pointer, so a failed
// comparison prints "(none)" as the place where the focus was.
QString FocusName() {
    QWidget* const focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString("(none)");
}

// Asks for the focused widget anew before each press, so every key goes to the control that the
// press before it reached. The starting control is not in the result, which holds one name per
// step. Some control must have the focus on entry.
QStringList WalkChain(Qt::Key key, Qt::KeyboardModifiers modifiers, int steps) {
    QStringList visited;
    for (int step = 0; step < steps; ++step) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        visited << FocusName();
    }
    return visited;
}

} // namespace

// Each test makes its own pages, so no focus or text carries over from one to the next. Where keys
// are sent, the page is shown and made active first, because QApplication::focusWidget() only
// names a widget in the active window.
class TFocusKeysTest : public QObject {
    Q_OBJECT

private slots:
    void tabWalksTheChainAndWraps_data() { test_support::AddPageRows(); }

    void tabWalksTheChainAndWraps() {
        QFETCH(int, page);
        const auto form = test_support::MakePage(page);
        QVERIFY(test_support::ShowActive(*form));
        const QStringList chain = ExpectedChain(page);
        QCOMPARE(FocusName(), chain.front());
        // The walk starts on the first stop, so the first name it reports is the second stop.
        // Form1 has 27 stops: 26 names, then the first and second stops again, make the 28 names
        // that chain.size() + 1 presses yield. The extra press shows that the chain goes on after
        // wrapping.
        QStringList expected = chain.mid(1);
        expected << chain.front() << chain.at(1);
        QCOMPARE(WalkChain(Qt::Key_Tab, Qt::NoModifier, chain.size() + 1), expected);
    }

    void shiftTabWalksTheChainBackwards_data() { test_support::AddPageRows(); }

    void shiftTabWalksTheChainBackwards() {
        QFETCH(int, page);
        const auto form = test_support::MakePage(page);
        QVERIFY(test_support::ShowActive(*form));
        // Going backwards from the first stop wraps at once to the last, so the reversed chain is
        // already the expected list, ending on the starting control. One more press must wrap to
        // the last stop a second time.
        QStringList reversed = ExpectedChain(page);
        std::reverse(reversed.begin(), reversed.end());
        QStringList expected = reversed;
        expected << reversed.front();
        // Qt reports Shift+Tab as the key Backtab with the Shift modifier still set, so both are
        // sent.
        QCOMPARE(WalkChain(Qt::Key_Backtab, Qt::ShiftModifier, reversed.size() + 1), expected);
    }

    void firstActivationSelectsTheRowOneFactor_data() { test_support::AddPageRows(); }

    void firstActivationSelectsTheRowOneFactor() {
        QFETCH(int, page);
        const auto form = test_support::MakePage(page);
        QVERIFY(test_support::ShowActive(*form));
        const auto& factor = test_support::ControlAs<QLineEdit>(*form, "Edit1");
        QCOMPARE(QApplication::focusWidget(), &factor);
        // The selected text must be the whole multiplier, which shows both that the box holds the
        // right number and that all of it is selected.
        QCOMPARE(factor.selectedText(), QString::number(drill::DrillCatalogue()[page].multiplier));
    }

    // Two pages take the activation in turn. The second one starts on its own Edit1, so the memory
    // of the last focused control belongs to each page and is not shared.
    void reactivationReturnsToTheLastFocusedControl() {
        const auto form = test_support::MakePage(4);
        const auto other = test_support::MakePage(5);
        QVERIFY(test_support::ShowActive(*form));
        auto& answer = test_support::ControlAs<QLineEdit>(*form, "Edit20");
        answer.setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(&answer, "24");
        QVERIFY(test_support::ShowActive(*other));
        QCOMPARE(QApplication::focusWidget(), &test_support::Control(*other, "Edit1"));
        QVERIFY(test_support::ShowActive(*form));
        QCOMPARE(QApplication::focusWidget(), &answer);
        // Two typed digits leave the caret at 2, and it must still be there after the round trip
        // through the other page.
        QCOMPARE(answer.cursorPosition(), 2);
        // Hiding keeps the page's memory of its focus; the offscreen platform does not hand the
        // activation back after a hide, so what counts here is what the page remembers.
        form->hide();
        form->show();
        QCOMPARE(form->focusWidget(), &answer);
    }

    void keyboardFocusSelectsAllButAClickPlacesTheCaret() {
        const auto form = test_support::MakePage(1);
        QVERIFY(test_support::ShowActive(*form));
        auto& factor2 = test_support::ControlAs<QLineEdit>(*form, "Edit2");
        auto& multiplicand = test_support::ControlAs<QLineEdit>(*form, "Edit9");
        // The box needs some text for the click to prove anything: in an empty one there is never
        // a selection and the caret is at 0 anyway. setText leaves the caret at the end, at 3, so
        // finding it at 0 later shows that the click moved it.
        multiplicand.setText("555");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), &factor2);
        QCOMPARE(factor2.selectedText(), QString("3"));
        // Two pixels from the left edge is before the middle of the first digit, so the caret goes
        // in front of it; 10 is about half the height of the box.
        QTest::mouseClick(&multiplicand, Qt::LeftButton, {}, QPoint(2, 10));
        QCOMPARE(QApplication::focusWidget(), &multiplicand);
        QVERIFY(!multiplicand.hasSelectedText());
        QCOMPARE(multiplicand.cursorPosition(), 0);
    }

    void keysInAnAnswerBoxNeverCheck_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    // Every answer is filled in correctly first, so that a check, if the key set one off, would
    // leave a trace in the score box or show a picture. The focus and the text of the last box
    // must not change either.
    void keysInAnAnswerBoxNeverCheck() {
        QFETCH(int, key);
        const auto form = test_support::MakePage(0);
        QVERIFY(test_support::ShowActive(*form));
        const auto& spec = drill::DrillCatalogue()[0];
        for (int row = 1; row <= 8; ++row) {
            auto& answer =
                test_support::ControlAs<QLineEdit>(*form, QString("Edit%1").arg(16 + row));
            // Rows are counted from 1 in the box names and from 0 in the catalogue, so Edit17
            // takes rows[0] and Edit24 takes rows[7].
            answer.setText(QString::fromStdU32String(std::u32string(spec.rows[row - 1].expected)));
        }
        auto& answer8 = test_support::ControlAs<QLineEdit>(*form, "Edit24");
        answer8.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&answer8, Qt::Key(key));
        // Escape is among the keys, and it closes a window that behaves like a dialog, so the page
        // must still be visible.
        QVERIFY(form->isVisible());
        QCOMPARE(QApplication::focusWidget(), &answer8);
        QCOMPARE(answer8.text(), QString("16"));
        QVERIFY(test_support::ControlAs<QLineEdit>(*form, "Edit25").text().isEmpty());
        QVERIFY(!form->State().successPictureShown && !form->State().failurePictureShown);
    }

    void keysPressTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void keysPressTheFocusedButton() {
        QFETCH(int, key);
        const auto form = test_support::MakePage(2);
        QVERIFY(test_support::ShowActive(*form));
        auto& check = test_support::ControlAs<QPushButton>(*form, "Button1");
        check.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&check, Qt::Key(key));
        // Nothing has been answered, and checking such a page puts "3" in the score box. That text
        // shows that the key pressed Check, and it gives Clear something to remove in the next
        // step.
        QCOMPARE(test_support::ControlAs<QLineEdit>(*form, "Edit25").text(), QString("3"));
        auto& clear = test_support::ControlAs<QPushButton>(*form, "Button2");
        clear.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&clear, Qt::Key(key));
        QVERIFY(test_support::ControlAs<QLineEdit>(*form, "Edit25").text().isEmpty());
        // A button is the default only while it has the focus, so nothing presses one from
        // an edit box.
        test_support::Control(*form, "Edit17").setFocus(Qt::TabFocusReason);
        for (const QPushButton* button : form->findChildren<QPushButton*>()) {
            QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
        }
    }

    void arrowsOnAButtonMoveTheFocus_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        // On Form2 the chain runs ... A8, Check, Score, Clear, Back.
        QTest::newRow("Right goes on") << int(Qt::Key_Right) << "Edit25";
        QTest::newRow("Down goes on") << int(Qt::Key_Down) << "Edit25";
        QTest::newRow("Left goes back") << int(Qt::Key_Left) << "Edit24";
        QTest::newRow("Up goes back") << int(Qt::Key_Up) << "Edit24";
    }

    // Both neighbours of Check in the chain are edit boxes, so the arrows have to follow the tab
    // chain and not just step from button to button.
    void arrowsOnAButtonMoveTheFocus() {
        QFETCH(int, key);
        QFETCH(QString, expected);
        const auto form = test_support::MakePage(1);
        QVERIFY(test_support::ShowActive(*form));
        auto& check = test_support::Control(*form, "Button1");
        check.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&check, Qt::Key(key));
        QCOMPARE(FocusName(), expected);
    }

    void arrowsInAnEditBoxMoveTheCaret() {
        const auto form = test_support::MakePage(1);
        QVERIFY(test_support::ShowActive(*form));
        auto& answer = test_support::ControlAs<QLineEdit>(*form, "Edit17");
        answer.setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(&answer, "15");
        QTest::keyClick(&answer, Qt::Key_Left);
        QCOMPARE(answer.cursorPosition(), 1);
        // Home puts the caret at 0, so Right has to bring it to 1 from the other side than Left
        // did.
        QTest::keyClick(&answer, Qt::Key_Home);
        QTest::keyClick(&answer, Qt::Key_Right);
        QCOMPARE(answer.cursorPosition(), 1);
        // A single-line box has no line above or below, so these two keys must neither leave the
        // box nor change its text.
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
            QTest::keyClick(&answer, key);
            QCOMPARE(QApplication::focusWidget(), &answer);
        }
        QCOMPARE(answer.text(), QString("15"));
    }

    void labelsPicturesAndTheScrollerNeverTakeTheFocus_data() { test_support::AddPageRows(); }

    // Compares the whole set of widgets that Tab can reach with the chain, so an extra one fails
    // as well as a missing one. The policy is a property of the widget, so the page need not be
    // shown.
    void labelsPicturesAndTheScrollerNeverTakeTheFocus() {
        QFETCH(int, page);
        const auto form = test_support::MakePage(page);
        QStringList focusable;
        for (const QWidget* widget : form->findChildren<QWidget*>()) {
            if (widget->focusPolicy() & Qt::TabFocus) {
                focusable << widget->objectName();
            }
        }
        QStringList expected = ExpectedChain(page);
        // findChildren returns the widgets in the order of the object tree, not in tab order, so
        // both lists are sorted before they are compared.
        focusable.sort();
        expected.sort();
        QCOMPARE(focusable, expected);
    }
};

int main(int argc, char* argv[]) {
    return test_support::RunOnOffscreenPlatform<TFocusKeysTest>(argc, argv);
}
#include "focus_keys_test.moc"
