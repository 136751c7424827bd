// Project1: the multiplication-table drill.

#include "app/application_title.h"
#include "app/application_windows.h"
#include "app/display_guard.h"
#include "app/unit1.h"

#include <QApplication>
#include <QIcon>
#include <algorithm>
#include <iterator>
#include <optional>

namespace {

constexpr char FallbackProgramName[] = "Project1";

} // namespace

// The pictures and the icon live in a static library's resources, which must be registered
// by hand; the icon is needed before any page has loaded a picture.
void RegisterEmbeddedResources() {
    Q_INIT_RESOURCE(pictures);
}

int main(int argc, char* argv[]) {
    // The program has no command line of its own, and Qt's options (-platform, -style, ...)
    // are not offered either: only the program's name is passed on.
    char fallbackName[sizeof FallbackProgramName];
    std::copy(std::begin(FallbackProgramName), std::end(FallbackProgramName), fallbackName);
    char* programName = (argc > 0 && argv[0] != nullptr) ? argv[0] : fallbackName;
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};

    const QString provisionalTitle =
        app::ApplicationTitleFromProgramPath(QString::fromLocal8Bit(programName));
    if (!app::DefaultDisplayCanBeOpened()) {
        app::ReportNoDisplay(provisionalTitle);
        return app::NoDisplayExitCode;
    }
    std::optional<app::TPlatformStartGuard> startGuard(std::in_place, provisionalTitle);
    QApplication application(qtArgc, qtArgv);
    startGuard.reset();

    QString title = app::ApplicationTitleFromProgramPath(QApplication::applicationFilePath());
    if (title.isEmpty()) {
        title = QString::fromLatin1(fallbackName);
    }
    QApplication::setApplicationName(title);
    RegisterEmbeddedResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon/icon32.png")));

    app::TApplicationWindows windows(title);
    windows.mainForm().show();
    QApplication::exec();
    return 0;
}
