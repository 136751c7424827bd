#pragma once

// The main window's menu bar and the keyboard, as the pupil meets it on Windows: Alt pressed
// and released alone highlights the first item; choosing an item, by Alt+digit or by mouse,
// leaves the bar at rest; Escape, or a click elsewhere in the window, leaves the bar; and a
// window that was left while its bar had the keyboard gives the keyboard back to the box
// that had it before.
//
// Qt's bar needs four corrections for that. It starts an Alt tap whenever its window is
// asked about an Alt press, also for a press that a screen reader's bridge held back and
// sends again late, after the keys pressed with it were handled and another window was
// activated, so that the late release turns the bar's keyboard mode on. It keeps the item
// just chosen highlighted, by its Alt key for another 100 ms, by mouse while the pointer
// stays on it, and an Alt tap in that time highlights that item rather than the first. It
// leaves its window's focus on itself when the window is left while the bar has the
// keyboard. And a click on a part of the window that takes no focus leaves it in keyboard
// mode.

#include <QObject>
#include <QPointer>
#include <optional>

class QEvent;
class QMenuBar;
class QWidget;
class QWindow;

namespace ui {

class TMenuBarKeys : public QObject {
    Q_OBJECT

public:
    // Watches the bar and its window; it belongs to the bar.
    explicit TMenuBarKeys(QMenuBar& bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FilterWindowEvent(QEvent* event);
    bool FilterNativeWindowEvent(QEvent* event);
    void RememberFocus(QWidget* old, QWidget* now);
    bool HasKeyboard() const;
    void LeaveBar();

    QMenuBar& bar_;
    QWidget& window_;
    QPointer<QWindow> nativeWindow_;
    // The display's time of the Alt press being delivered from it right now, if any: the
    // question about it reaches the window next, before any other key event does.
    std::optional<quint64> liveAltPressTime_;
    // The widget that had the focus before the bar took it.
    QPointer<QWidget> focusBeforeBar_;
};

} // namespace ui
