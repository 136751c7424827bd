#pragma once

// The outcome of a Check, said by a screen reader once and without moving the focus: the
// score and the message, in the words the page shows. The score box and the message labels
// change away from the focus, where a screen reader says nothing, so the page keeps this
// notification beside them: not a control, not among the page's children for a screen reader
// walking the tree, only heard when it announces.

#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace ui {

class TResultAnnouncement : public QObject {
    Q_OBJECT

public:
    // Part of the page for screen readers, which find its window through it.
    explicit TResultAnnouncement(QWidget* page);

    // What was announced last; empty before the first announcement.
    const QString& Text() const { return text_; }

    // Makes the text heard, every time, also when it is the same as last time: the notification
    // is shown (which AT-SPI screen readers such as Orca speak) and its text changes (which
    // Qt's UI Automation bridge raises as a notification event on Windows).
    void Announce(const QString& text);

private:
    QString text_;
};

// "Оценка 3. Эх...": the score box's spoken name and its text, then the message's text.
QString ResultText(const QLineEdit& scoreBox, const QLabel& message);

} // namespace ui
