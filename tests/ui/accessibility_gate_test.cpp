// What leaves the program for screen readers from a page window: nothing while it has never
// been shown (a page built hidden fills its boxes and names its controls without a listener
// hearing of it), everything from its first showing on, also once it is hidden again, and also
// when it was shown and hidden before the bridge came up. The screen-reader set-up is installed
// as the program installs it, so every event takes the program's own way to Qt's AT-SPI bridge;
// what the bridge sends is read where a screen reader reads it, as signals on the accessibility
// bus, on a real X server.

#include "tests/support/accessibility_events.h"
#include "tests/support/pages.h"
#include "ui/accessibility/result_announcement.h"
#include "ui/accessibility/screen_reader_filters.h"
#include "ui/page/control_names.h"
#include "ui/page/drill_page_form.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A signal of org.a11y.atspi.Event.*, as a screen reader receives it.
struct THeard {
    QString member; // StateChanged, TextChanged, TextSelectionChanged, PropertyChange, Focus ...
    QString path;   // the accessible object it is about
    QString detail; // "focused", "insert", "accessible-name" ...
    int detail1 = 0;
};

// The bridge's path for an object: its accessible's unique id (the application is the root).
QString PathOf(QObject& object) {
    return QStringLiteral("/org/a11y/atspi/accessible/%1")
        .arg(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(&object)));
}

// Listens on the accessibility bus as a screen reader does: it asks the registry for object
// and focus events, which is what makes Qt's bridge send them at all.
class TBusListener : public QObject {
    Q_OBJECT

public:
    bool Start() {
        const QDBusReply<QString> address =
            QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
                "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
        if (!address.isValid()) {
            return false;
        }
        bus_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address.value(), QStringLiteral("gate-test-listener")));
        for (const char* event : {"object:", "focus:"}) {
            QDBusMessage registration = QDBusMessage::createMethodCall(
                "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                "RegisterEvent");
            registration << QString::fromLatin1(event) << QStringList() << QString();
            if (bus_->call(registration).type() == QDBusMessage::ErrorMessage) {
                return false;
            }
        }
        for (const char* member : {"StateChanged", "TextChanged", "TextSelectionChanged",
                                   "TextCaretMoved", "PropertyChange", "ChildrenChanged"}) {
            bus_->connect(QString(), QString(), "org.a11y.atspi.Event.Object", member, this,
                          SLOT(Keep(QDBusMessage)));
        }
        bus_->connect(QString(), QString(), "org.a11y.atspi.Event.Focus", "Focus", this,
                      SLOT(Keep(QDBusMessage)));
        return true;
    }

    // The bridge learns of a new listener from the registry's signal, on its own connection,
    // at a moment this side cannot see; until then it sends nothing. So the application's
    // event is raised again, every tenth of a second, until one arrives; the count is printed.
    bool WaitUntilTheBridgeSends() {
        int raised = 0;
        const bool heardOne = QTest::qWaitFor(
            [&] {
                ++raised;
                return HearAllSentSoFar(100);
            },
            10000);
        qInfo("the bridge sent to the listener after %d raised events", raised);
        return heardOne;
    }

    // Raises an event of the application, which always passes the gate, and waits for it: the
    // bridge sends in order, so whatever it sent before has been heard by then.
    bool HearAllSentSoFar(int timeoutMs = 10000) {
        QAccessibleEvent renamed(qApp, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
        if (!QTest::qWaitFor([this] { return SentinelHeard(); }, timeoutMs)) {
            return false;
        }
        std::erase_if(heard, [](const THeard& signal) { return IsSentinel(signal); });
        return true;
    }

    bool HeardFrom(QObject& object, const QString& member, const QString& detail = {}) const {
        const QString path = PathOf(object);
        for (const THeard& signal : heard) {
            if (signal.path == path && (member.isEmpty() || signal.member == member) &&
                (detail.isEmpty() || (signal.detail == detail && signal.detail1 == 1))) {
                return true;
            }
        }
        return false;
    }

    std::vector<THeard> heard;

private slots:
    void Keep(const QDBusMessage& message) {
        const QVariantList arguments = message.arguments();
        heard.push_back({message.member(), message.path(), arguments.value(0).toString(),
                         arguments.value(1).toInt()});
    }

private:
    static bool IsSentinel(const THeard& signal) {
        return signal.path.endsWith("/root") && signal.detail == "accessible-name";
    }
    bool SentinelHeard() const { return std::ranges::any_of(heard, IsSentinel); }

    std::unique_ptr<QDBusConnection> bus_;
};

// A page the program showed and hid again while the bridge was still finding its bus.
struct TEarlyPage {
    std::unique_ptr<ui::TDrillPageForm> form;
    bool bridgeWasUp = true;
};

TEarlyPage& EarlyPage() {
    static TEarlyPage page;
    return page;
}

} // namespace

class TAccessibilityGateTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The bridge comes up once it has found the accessibility bus.
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
        QVERIFY(listener_.Start());
        QVERIFY2(listener_.WaitUntilTheBridgeSends(),
                 "the bridge sends nothing the listener hears");
    }
    // A window must go before the application object does.
    void cleanupTestCase() { EarlyPage().form.reset(); }
    // Every wait below is for an event of the application, which has no window: the gate lets
    // it through whatever windows exist, so a gate that held it back fails here, before each
    // case, with its own message.
    void init() {
        QVERIFY2(listener_.HearAllSentSoFar(), "the application's own event was not heard");
        listener_.heard.clear();
    }

    void aPageIsHeardFromItsFirstShowingOn_data() {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("hiddenAgain");
        QTest::addColumn<bool>("beforeTheBridge");
        QTest::newRow("built hidden, never shown") << false << false << false;
        QTest::newRow("shown") << true << false << false;
        QTest::newRow("shown, then hidden again") << true << true << false;
        QTest::newRow("shown and hidden before the bridge came up") << true << true << true;
    }

    void aPageIsHeardFromItsFirstShowingOn() {
        QFETCH(bool, shown);
        QFETCH(bool, hiddenAgain);
        QFETCH(bool, beforeTheBridge);
        std::unique_ptr<ui::TDrillPageForm> form;
        if (beforeTheBridge) {
            QVERIFY(!EarlyPage().bridgeWasUp);
            form = std::move(EarlyPage().form);
        } else {
            form = test_support::MakePage(2);
            QVERIFY(listener_.HearAllSentSoFar());
            QVERIFY(!listener_.HeardFrom(*form, "StateChanged", "showing"));
            if (shown) {
                form->show();
                QVERIFY(listener_.HearAllSentSoFar());
                QVERIFY(listener_.HeardFrom(*form, "StateChanged", "showing"));
            }
            if (hiddenAgain) {
                form->hide();
            }
        }
        QVERIFY(listener_.HearAllSentSoFar());
        listener_.heard.clear();
        auto& answer = test_support::ControlAs<QLineEdit>(*form, "Edit17");
        answer.setText("12");
        form->Button1Click();
        QVERIFY(listener_.HearAllSentSoFar());
        QCOMPARE(listener_.HeardFrom(answer, "TextChanged", {}), shown);
        auto* const announcement = form->findChild<ui::TResultAnnouncement*>();
        QVERIFY(announcement);
        QCOMPARE(listener_.HeardFrom(*announcement, {}), shown);
        if (!shown) {
            QCOMPARE(listener_.heard.size(), std::size_t{0});
        }
    }

    void theWaitingBoxIsHeardTakingTheFocusWithItsTextSelectedAtTheFirstShowing() {
        const auto form = test_support::MakePage(3);
        auto& waiting = test_support::ControlAs<QLineEdit>(*form, ui::names::FactorBox(1));
        QVERIFY(listener_.HearAllSentSoFar());
        listener_.heard.clear();
        QVERIFY(test_support::ShowActive(*form));
        QTRY_VERIFY_WITH_TIMEOUT(listener_.HeardFrom(waiting, "StateChanged", "focused"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(listener_.HeardFrom(waiting, "TextSelectionChanged"), 10000);
    }

private:
    TBusListener listener_;
};

int main(int argc, char** argv) {
    return test_support::RunWithAccessibilityBridge<TAccessibilityGateTest>(argc, argv, [] {
        ui::InstallScreenReaderFilters();
        // Before the event loop has run, the bridge has not yet found its bus.
        TEarlyPage& early = EarlyPage();
        early.bridgeWasUp = QAccessible::isActive();
        early.form = test_support::MakePage(4);
        early.form->show();
        early.form->hide();
    });
}
#include "accessibility_gate_test.moc"
