#pragma once

// Stops the text caret from blinking once the pupil has left the keyboard and mouse alone for
// a while, and starts it again at the next key press or click, as desktops commonly do. The
// caret stays visible, solid; an idle program then has nothing to redraw but its tickers.

#include <QObject>
#include <QTimer>

namespace app {

class TCaretBlinkPause : public QObject {
public:
    static constexpr int DefaultIdleMs = 10'000;

    // Watches every input event of the application from now on.
    explicit TCaretBlinkPause(int idleMs = DefaultIdleMs);
    ~TCaretBlinkPause() override;
    TCaretBlinkPause(const TCaretBlinkPause&) = delete;
    TCaretBlinkPause& operator=(const TCaretBlinkPause&) = delete;

    bool Paused() const { return paused_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Pause();
    void Resume();

    QTimer idle_;
    int flashTimeMs_;
    bool paused_ = false;
};

} // namespace app
