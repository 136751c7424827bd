// What leaves the program for screen readers from a page window: nothing while it has never
// been shown (a page built hidden fills its boxes and names its controls without a listener
// hearing of it), everything from its first showing on, also once it is hidden again. Read from
// the events that pass the program's gate on their way to Qt's platform bridge, on a real X
// server (accessibility_events.h).

#include "tests/support/accessibility_events.h"
#include "tests/support/pages.h"
#include "ui/accessibility_gate.h"

#include <QLineEdit>

namespace {

// The gate is installed in front of the recorder, which sees what it lets through.
using test_support::Recorded;
using test_support::TRecordedEvent;

bool PassedFor(const QObject& object, QAccessible::Event type) {
    for (const TRecordedEvent& event : Recorded()) {
        if (event.object == &object && event.type == type) {
            return true;
        }
    }
    return false;
}

bool NotificationPassed() {
    for (const TRecordedEvent& event : Recorded()) {
        if (event.role == QAccessible::Notification) {
            return true;
        }
    }
    return false;
}

} // namespace

class TAccessibilityGateTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The bridge comes up once it has found the accessibility bus.
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
        QAccessible::installUpdateHandler(test_support::Record);
        ui::KeepNeverShownWindowsQuiet();
    }
    void init() { Recorded().clear(); }

    void aPageIsHeardFromItsFirstShowingOn_data() {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("hiddenAgain");
        QTest::newRow("built hidden, never shown") << false << false;
        QTest::newRow("shown") << true << false;
        QTest::newRow("shown, then hidden again") << true << true;
    }

    void aPageIsHeardFromItsFirstShowingOn() {
        QFETCH(bool, shown);
        QFETCH(bool, hiddenAgain);
        const auto form = test_support::MakePage(2);
        QVERIFY(!PassedFor(*form, QAccessible::ObjectShow));
        if (shown) {
            form->show();
            QVERIFY(PassedFor(*form, QAccessible::ObjectShow));
        }
        if (hiddenAgain) {
            form->hide();
            QVERIFY(PassedFor(*form, QAccessible::ObjectHide));
        }
        Recorded().clear();
        auto& answer = test_support::ControlAs<QLineEdit>(*form, "Edit17");
        answer.setText("12");
        form->Button1Click();
        QCOMPARE(PassedFor(answer, QAccessible::TextInserted), shown);
        QCOMPARE(NotificationPassed(), shown);
        if (!shown) {
            QCOMPARE(Recorded().size(), std::size_t{0});
        }
    }

    void theApplicationIsHeardWithoutAWindow() {
        QAccessibleEvent renamed(qApp, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
        QVERIFY(PassedFor(*qApp, QAccessible::NameChanged));
    }
};

int main(int argc, char** argv) {
    return test_support::RunWithAccessibilityBridge<TAccessibilityGateTest>(argc, argv);
}
#include "accessibility_gate_test.moc"
