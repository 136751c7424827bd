// What a page tells screen readers when the pupil checks or clears, read from the accessibility
// events Qt hands its platform bridge: a notification carrying the score and the message just
// shown, once per Check, whatever pressed the button, with the focus left where it was.
// The events are recorded instead of being sent, on a real X server (accessibility_events.h).

#include "tests/support/accessibility_events.h"
#include "tests/support/pages.h"

#include <QLineEdit>
#include <QPushButton>
#include <vector>

namespace {

using test_support::Recorded;
using test_support::TRecordedEvent;

std::vector<TRecordedEvent> Notifications() {
    std::vector<TRecordedEvent> found;
    for (const TRecordedEvent& event : Recorded()) {
        if (event.role == QAccessible::Notification) {
            found.push_back(event);
        }
    }
    return found;
}

// Exactly one announcement of this text: shown as a notification (what AT-SPI readers speak)
// and as a change of its text value (what UI Automation raises as a notification).
void VerifyAnnouncedOnce(const QString& text) {
    const auto events = Notifications();
    QCOMPARE(events.size(), std::size_t{2});
    QCOMPARE(events[0].type, QAccessible::ObjectShow);
    QCOMPARE(events[0].name, text);
    QCOMPARE(events[1].type, QAccessible::ValueChanged);
    QCOMPARE(events[1].value.typeId(), QMetaType::QString);
    QCOMPARE(events[1].value.toString(), text);
}

void TypeAnswers(const QWidget& page, const QStringList& answers) {
    for (int row = 1; row <= answers.size(); ++row) {
        test_support::ControlAs<QLineEdit>(page, QString("Edit%1").arg(16 + row))
            .setText(answers[row - 1]);
    }
}

const QString Failure = "Эх...Нужно подучить, не расстраивайся!";
const QString Success = "Поздравляю! Отличный результат!";
const QStringList Form1Right = {"10", "6", "14", "18", "4", "8", "12", "16"};

} // namespace

class TResultAnnouncementTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The bridge comes up once it has found the accessibility bus.
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
    }
    void init() {
        Recorded().clear();
        QAccessible::installUpdateHandler(test_support::Record);
    }
    void cleanup() { QAccessible::installUpdateHandler(nullptr); }

    void checkSaysTheScoreAndTheMessageJustShown_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("earlier");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("said");
        const QStringList none;
        QTest::newRow("answers empty") << 0 << none << none << "Оценка 3. " + Failure;
        QTest::newRow("all eight right") << 0 << none << Form1Right << "Оценка 11. " + Success;
        QTest::newRow("Form8, two right")
            << 7 << none << QStringList{"45", "", "", "18"} << "Оценка 5. " + Failure;
        // Both messages stay on the page; only the one this Check gave is said.
        QTest::newRow("perfect after a failed Check")
            << 0 << QStringList{"10"} << Form1Right << "Оценка 11. " + Success;
        QTest::newRow("one wrong after a perfect Check")
            << 0 << Form1Right << QStringList{"10", "6", "14", "18", "4", "8", "12", "15"}
            << "Оценка 10. " + Failure;
    }

    void checkSaysTheScoreAndTheMessageJustShown() {
        QFETCH(int, page);
        QFETCH(QStringList, earlier);
        QFETCH(QStringList, answers);
        QFETCH(QString, said);
        const auto form = test_support::MakePage(page);
        form->show();
        if (!earlier.isEmpty()) {
            TypeAnswers(*form, earlier);
            form->Button1Click();
        }
        TypeAnswers(*form, answers);
        Recorded().clear();
        form->Button1Click();
        VerifyAnnouncedOnce(said);
    }

    // Screen readers and UI Automation find the notification's window through its parent.
    void theNotificationBelongsToItsPage() {
        const auto form = test_support::MakePage(3);
        form->show();
        form->Button1Click();
        const auto events = Notifications();
        QVERIFY(!events.empty());
        QAccessibleInterface* const notification =
            QAccessible::queryAccessibleInterface(events.front().object);
        QVERIFY(notification && notification->parent());
        QCOMPARE(notification->parent()->object(), form.get());
        QCOMPARE(notification->valueInterface()->currentValue().toString(),
                 notification->text(QAccessible::Name));
    }

    void everyWayOfPressingCheckSaysItOnceAndKeepsTheFocus_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("mouse click") << 0;
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }

    void everyWayOfPressingCheckSaysItOnceAndKeepsTheFocus() {
        QFETCH(int, key);
        const auto form = test_support::MakePage(1);
        QVERIFY(test_support::ShowActive(*form));
        auto& check = test_support::ControlAs<QPushButton>(*form, "Button1");
        check.setFocus(Qt::TabFocusReason);
        Recorded().clear();
        if (key == 0) {
            QTest::mouseClick(&check, Qt::LeftButton);
        } else {
            QTest::keyClick(&check, Qt::Key(key));
        }
        VerifyAnnouncedOnce("Оценка 3. " + Failure);
        QCOMPARE(QApplication::focusWidget(), &check);
    }

    void clearAndTheTickerSayNothing() {
        const auto form = test_support::MakePage(0);
        form->show();
        form->Button1Click();
        Recorded().clear();
        form->Button2Click();
        for (int tick = 0; tick < 3; ++tick) {
            form->Timer1Timer();
        }
        QCOMPARE(Notifications().size(), std::size_t{0});
        // The title's spoken name is fixed, so its rotation is no news to a screen reader.
        const QObject* const title = &test_support::Control(*form, "Label1");
        for (const TRecordedEvent& event : Recorded()) {
            QVERIFY2(event.object != title, qPrintable(QString::number(event.type, 16)));
        }
    }
};

int main(int argc, char** argv) {
    return test_support::RunWithAccessibilityBridge<TResultAnnouncementTest>(argc, argv);
}
#include "result_announcement_test.moc"
