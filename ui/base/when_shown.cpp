#include "ui/base/when_shown.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace ui {

namespace {

// Owned by its window; it watches it from the first step asked for on.
class TShowSteps : public QObject {
public:
    explicit TShowSteps(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

    static TShowSteps& Of(QWidget& window) {
        for (QObject* const child : window.children()) {
            if (auto* const steps = dynamic_cast<TShowSteps*>(child)) {
                return *steps;
            }
        }
        return *new TShowSteps(window);
    }

    void Add(TShowStep step, bool everyShowing, std::function<void()> action) {
        // After every step of the same kind asked for earlier.
        const auto after = std::upper_bound(
            steps_.begin(), steps_.end(), step,
            [](TShowStep wanted, const TStep& existing) { return wanted < existing.step; });
        steps_.insert(after, {step, everyShowing, std::move(action)});
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        static_cast<void>(watched);
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            // A step may ask for more; they run from the next showing on.
            const std::vector<TStep> running = steps_;
            std::erase_if(steps_, [](const TStep& step) { return !step.everyShowing; });
            for (const TStep& step : running) {
                step.action();
            }
        }
        return false;
    }

private:
    struct TStep {
        TShowStep step;
        bool everyShowing;
        std::function<void()> action;
    };

    std::vector<TStep> steps_;
};

} // namespace

void WhenShown(QWidget& window, TShowStep step, std::function<void()> action) {
    TShowSteps::Of(window).Add(step, true, std::move(action));
}

void WhenFirstShown(QWidget& window, TShowStep step, std::function<void()> action) {
    TShowSteps::Of(window).Add(step, false, std::move(action));
}

} // namespace ui
