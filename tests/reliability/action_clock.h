#pragma once

// Times single user actions together with the event processing they cause (painting
// included), and prints the figures. The only limit it knows is one that catches a hang.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <utility>

namespace reliability {

// Far below a hang, and above what Qt's own line edit needs to lay out and paint a megabyte
// pasted in one line (about half a second on its own on a busy machine).
inline constexpr double HangBoundMs = 5000.0;

class TActionClock {
public:
    explicit TActionClock(QString what) : what_(std::move(what)) {}

    template <typename TAction>
    void Run(TAction&& action) {
        QElapsedTimer timer;
        timer.start();
        std::forward<TAction>(action)();
        QCoreApplication::processEvents();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        slowestMs_ = std::max(slowestMs_, ms);
        totalMs_ += ms;
        ++count_;
    }

    double SlowestMs() const { return slowestMs_; }

    void Report() const {
        qInfo("%s: %d actions, slowest %.2f ms, mean %.2f ms", qPrintable(what_), count_,
              slowestMs_, count_ > 0 ? totalMs_ / count_ : 0.0);
    }

    QString Verdict() const {
        return QStringLiteral("%1: slowest action took %2 ms").arg(what_).arg(slowestMs_);
    }

private:
    QString what_;
    double slowestMs_ = 0.0;
    double totalMs_ = 0.0;
    int count_ = 0;
};

} // namespace reliability
