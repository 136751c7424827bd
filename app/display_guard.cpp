/*
 * Swaps in a message handler while the application object is built, with one static state shared
 * by the guard's constructor, the handler and the guard's destructor. A fatal message ends the
 * process at once; the others wait in a list that the destructor prints in arrival order. As there
 * is a single state, two guards must not live at the same time.
 */
#include "app/display_guard.h"

#include "ui/windowing/windowing_system.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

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
        // _Exit runs no destructors, so the lines held back so far are not printed on this path.
        std::_Exit(NoDisplayExitCode);
    }
    GuardState().heldBack.push_back(qFormatLogMessage(type, context, message));
}

} // namespace

void ReportNoDisplay(const QString& programTitle) {
    PrintLine(ui::windowing::NoDisplayMessage(programTitle));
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
