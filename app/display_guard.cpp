#include "app/display_guard.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <unistd.h>

namespace app {

namespace {

// The guard's state lives here because a message handler is a plain function.
struct TGuardState {
    QString programTitle;
    QStringList heldBack;
    QtMessageHandler previous = nullptr;
};

TGuardState& GuardState() {
    static TGuardState state;
    return state;
}

void PrintLine(const QString& line) {
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

void HoldBackOrFail(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        ReportNoDisplay(GuardState().programTitle);
        _exit(NoDisplayExitCode);
    }
    GuardState().heldBack.push_back(qFormatLogMessage(type, context, message));
}

} // namespace

QString NoDisplayMessage(const QString& programTitle, const QString& displayName) {
    if (displayName.isEmpty()) {
        return QStringLiteral("%1: не удалось открыть дисплей: DISPLAY не задан "
                              "(cannot open display: DISPLAY is not set)")
            .arg(programTitle);
    }
    return QStringLiteral("%1: не удалось открыть дисплей \"%2\" (cannot open display \"%2\")")
        .arg(programTitle, displayName);
}

void ReportNoDisplay(const QString& programTitle) {
    PrintLine(NoDisplayMessage(programTitle, qEnvironmentVariable("DISPLAY")));
}

TPlatformStartGuard::TPlatformStartGuard(const QString& programTitle) {
    GuardState().programTitle = programTitle;
    GuardState().previous = qInstallMessageHandler(HoldBackOrFail);
}

TPlatformStartGuard::~TPlatformStartGuard() {
    qInstallMessageHandler(GuardState().previous);
    for (const QString& line : std::as_const(GuardState().heldBack)) {
        PrintLine(line);
    }
    GuardState().heldBack.clear();
}

} // namespace app
