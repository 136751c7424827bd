/*
 * Checks that TCaretBlinkPause stops the caret's blinking after a time without input, and gives it
 * back on the next input or when the object is destroyed. The pause shows in the application-wide
 * cursor flash time, which is 0 while paused, so init() sets it to 1000 before each case.
 * TBlinkCounter watches timer events as well, to show that the caret itself stands still.
 */
#include "app/caret_blink_pause.h"
#include "tests/support/offscreen.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Counts the blink timer's ticks of one edit box.
class TBlinkCounter : public QObject {
public:
    explicit TBlinkCounter(QLineEdit& edit) {
        // The blink timer's events go to a child object of the box, not to the box, so the filter
        // sits on the children present now.
        for (QObject* child : edit.children()) {
            child->installEventFilter(this);
        }
    }
    int ticks = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        ticks += event->type() == QEvent::Timer ? 1 : 0;
        // Lets the tick go on to its receiver, so counting does not disturb the blinking.
        return false;
    }
};

void ShowFocused(QLineEdit& edit) {
    edit.show();
    edit.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    edit.setFocus();
}

class CaretBlinkPauseTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QApplication::setCursorFlashTime(1000); }

    void pausesAfterIdleAndResumesOnInput_data() {
        QTest::addColumn<QString>("input");
        QTest::newRow("key press") << "key";
        QTest::newRow("mouse click") << "click";
    }

    void pausesAfterIdleAndResumesOnInput() {
        QFETCH(QString, input);
        QLineEdit edit;
        ShowFocused(edit);
        // Long enough that the caret blinks again before the next pause.
        const app::TCaretBlinkPause pause(1500);
        TBlinkCounter blinks(edit);

        QTRY_VERIFY_WITH_TIMEOUT(pause.Paused(), 5000);
        QCOMPARE(QApplication::cursorFlashTime(), 0);
        blinks.ticks = 0;
        // Longer than a whole flash period of 1000 ms, so a caret still blinking would tick within
        // it.
        QTest::qWait(1200);
        QCOMPARE(blinks.ticks, 0);

        if (input == "key") {
            QTest::keyClick(&edit, Qt::Key_7);
        } else {
            QTest::mouseClick(&edit, Qt::LeftButton);
        }
        QVERIFY(!pause.Paused());
        QCOMPARE(QApplication::cursorFlashTime(), 1000);
        QTRY_VERIFY_WITH_TIMEOUT(blinks.ticks > 0, 1200);
    }

    void keepsTheCaretBlinkingWhileThePupilTypes() {
        QLineEdit edit;
        ShowFocused(edit);
        const app::TCaretBlinkPause pause(400);
        // Eight keys 100 ms apart take about 800 ms, twice the pause's 400 ms, so the test passes
        // only if each key starts the wait again.
        for (int key = 0; key < 8; ++key) {
            QTest::keyClick(&edit, Qt::Key_1);
            QTest::qWait(100);
            QVERIFY(!pause.Paused());
        }
    }

    void givesTheBlinkBackWhenItGoes() {
        {
            const app::TCaretBlinkPause pause(50);
            QTRY_VERIFY(pause.Paused());
        }
        QCOMPARE(QApplication::cursorFlashTime(), 1000);
    }
};

} // namespace

int main(int argc, char* argv[]) {
    return test_support::RunOnOffscreenPlatform<CaretBlinkPauseTest>(argc, argv);
}

#include "caret_blink_pause_test.moc"
