// What a screen reader is told, in order, as the Tab key moves the focus between edit boxes
// that hold text: the focus first, then the selection the old box dropped and the one the new
// box made, so that the reader names the box before it reads the selections. Read from the
// events that reach Qt's platform bridge, on a real X server (accessibility_events.h).

#include "tests/support/accessibility_events.h"
#include "tests/support/pages.h"
#include "ui/accessibility/screen_reader_filters.h"

#include <QLineEdit>
#include <algorithm>

namespace {

using test_support::Recorded;
using test_support::TRecordedEvent;

// Where in the recorded events the first one of the type for the object is; -1 if none.
qsizetype FirstIndex(const QObject& object, QAccessible::Event type) {
    const auto& events = Recorded();
    const auto found = std::find_if(events.begin(), events.end(), [&](const TRecordedEvent& e) {
        return e.object == &object && e.type == type;
    });
    return found == events.end() ? -1 : found - events.begin();
}

} // namespace

class TFocusAnnouncementTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
        // As the program has them: the gate in front, this behind it, the recorder last.
        QAccessible::installUpdateHandler(test_support::Record);
        ui::InstallScreenReaderFilters();
    }

    void theFocusIsAnnouncedBeforeTheSelectionsItMoved_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The first factors hold their digit; a box typed into holds the pupil's answer.
        QTest::newRow("Tab between factor boxes") << Qt::Key_Tab << "Edit1"
                                                  << "Edit2";
        QTest::newRow("Shift+Tab between factor boxes") << Qt::Key_Backtab << "Edit2"
                                                        << "Edit1";
    }

    void theFocusIsAnnouncedBeforeTheSelectionsItMoved() {
        QFETCH(Qt::Key, key);
        QFETCH(QString, from);
        QFETCH(QString, to);
        const auto form = test_support::MakePage(1);
        QVERIFY(test_support::ShowActive(*form));
        QLineEdit* const left = test_support::Box(*form, from);
        QLineEdit* const entered = test_support::Box(*form, to);
        left->setFocus(Qt::TabFocusReason);
        QVERIFY(left->hasSelectedText());
        QCoreApplication::processEvents();
        Recorded().clear();

        QTest::keyClick(left, key);
        QCOMPARE(QApplication::focusWidget(), entered);
        // What the move selected and dropped is still told, once the event loop turns.
        QCoreApplication::processEvents();
        QVERIFY(!left->hasSelectedText());
        QCOMPARE(entered->selectedText(), entered->text());
        const qsizetype focus = FirstIndex(*entered, QAccessible::Focus);
        const qsizetype dropped = FirstIndex(*left, QAccessible::TextSelectionChanged);
        const qsizetype selected = FirstIndex(*entered, QAccessible::TextSelectionChanged);
        QVERIFY2(focus >= 0, "the focus was not announced");
        QVERIFY2(
            dropped > focus,
            qPrintable(QString("dropped selection at %1, focus at %2").arg(dropped).arg(focus)));
        QVERIFY2(selected > focus,
                 qPrintable(QString("new selection at %1, focus at %2").arg(selected).arg(focus)));
    }

    void aSelectionInTheFocusedBoxIsToldAtOnce() {
        const auto form = test_support::MakePage(1);
        QVERIFY(test_support::ShowActive(*form));
        QLineEdit* const answer = test_support::Box(*form, "Edit17");
        answer->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(answer, "16");
        QCoreApplication::processEvents();
        Recorded().clear();
        QTest::keyClick(answer, Qt::Key_Left, Qt::ShiftModifier);
        QVERIFY(FirstIndex(*answer, QAccessible::TextSelectionChanged) >= 0);
    }
};

int main(int argc, char** argv) {
    return test_support::RunWithAccessibilityBridge<TFocusAnnouncementTest>(argc, argv);
}
#include "focus_announcement_test.moc"
