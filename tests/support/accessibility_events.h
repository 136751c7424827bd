#pragma once

// For tests of what reaches screen readers: the accessibility events Qt hands its platform
// bridge, recorded instead of being sent, and a test's main that brings the bridge up. Qt
// raises accessibility events only while a bridge is active, which Qt's offscreen platform never
// has, so these tests run on a real X server with a session bus (tests/harness/x11_session.py) and
// Qt's AT-SPI bridge switched on.

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>
#include <functional>
#include <vector>

namespace test_support {

struct TRecordedEvent {
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
    QVariant value;
    QObject* object;
};

inline std::vector<TRecordedEvent>& Recorded() {
    static std::vector<TRecordedEvent> events;
    return events;
}

// Installed as Qt's update handler in place of the platform bridge: every event that reaches
// it is kept, and none is sent on.
inline void Record(QAccessibleEvent* event) {
    QAccessibleInterface* const target = event->accessibleInterface();
    const QVariant value = event->type() == QAccessible::ValueChanged
                               ? static_cast<QAccessibleValueChangeEvent*>(event)->value()
                               : QVariant();
    Recorded().push_back({event->type(), target ? target->role() : QAccessible::NoRole,
                          target ? target->text(QAccessible::Name) : QString(), value,
                          event->object()});
}

// ready: what the test needs done right after the application object exists, while the bridge
// is still finding its bus.
template <typename TTest>
int RunWithAccessibilityBridge(int argc, char** argv, const std::function<void()>& ready = {}) {
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    // Qt's bridge waits for the accessibility bus to appear on the session bus; a desktop
    // starts it at log-in, and this session's bus starts it on request.
    QDBusConnection::sessionBus().interface()->startService("org.a11y.Bus");
    QApplication application(argc, argv);
    if (ready) {
        ready();
    }
    TTest test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace test_support
