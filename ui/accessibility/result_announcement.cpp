/*
 * Makes a text heard by raising accessibility events on an object that is no widget.
 * TResultAnnouncement stores the text and raises the events; the interface that the factory makes
 * for it holds no copy but reads the text back when asked. Constructing a TResultAnnouncement
 * installs the factory if need be, so it is in place before the first announcement.
 */
#include "ui/accessibility/result_announcement.h"

#include "ui/base/run_once.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace ui {

namespace {

// A notification whose name is the announcement. It also offers its text as a value: the text
// change is what UI Automation hears, and Qt's AT-SPI bridge warns about a value change from
// an object without a value; Orca says nothing for it.
class TAnnouncementAccessible : public QAccessibleObject, public QAccessibleValueInterface {
public:
    explicit TAnnouncementAccessible(TResultAnnouncement* announcement)
        : QAccessibleObject(announcement) {}

    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? Announcement().Text() : QString();
    }

    // The cast matters: the value interface is a second base at another address within the object,
    // and a void pointer cannot be adjusted afterwards.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                                   : nullptr;
    }
    QVariant currentValue() const override { return Announcement().Text(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return {}; }
    QVariant minimumValue() const override { return {}; }
    QVariant minimumStepSize() const override { return {}; }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

private:
    // The cast holds because the factory below makes this interface only for a
    // TResultAnnouncement.
    const TResultAnnouncement& Announcement() const {
        return *static_cast<const TResultAnnouncement*>(object());
    }
};

QAccessibleInterface* AnnouncementAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(TResultAnnouncement::staticMetaObject.className()) && object) {
        // Owned by Qt's accessibility cache.
        return new TAnnouncementAccessible(static_cast<TResultAnnouncement*>(object));
    }
    return nullptr;
}

void EnsureAccessibleFactoryInstalled() {
    RunOnce([] { QAccessible::installFactory(AnnouncementAccessibleFactory); });
}

} // namespace

TResultAnnouncement::TResultAnnouncement(QWidget* page) : QObject(page) {
    EnsureAccessibleFactoryInstalled();
}

void TResultAnnouncement::Announce(const QString& text) {
    // Stored before either event is raised, since a listener may ask for the name or value while
    // the event is handled and must get the new text.
    text_ = text;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    QAccessibleValueChangeEvent changed(this, text_);
    QAccessible::updateAccessibility(&changed);
}

QString ResultText(const QLineEdit& scoreBox, const QLabel& message) {
    // One arg call with three texts fills the markers in a single pass, so a "%2" inside a name or
    // message stays as it is. "Score", "4" and "Good" give "Score 4. Good".
    return QStringLiteral("%1 %2. %3")
        .arg(scoreBox.accessibleName(), scoreBox.text(), message.text());
}

} // namespace ui
