// Project1: the multiplication-table drill.

#include "app/application_title.h"
#include "app/application_windows.h"
#include "app/caret_blink_pause.h"
#include "app/display_guard.h"
#include "app/unit1.h"
#include "ui/accessibility/screen_reader_filters.h"
#include "ui/media/fonts.h"
#include "ui/media/pictures.h"
#include "ui/page/drill_page_form.h"
#include "ui/startup/startup_trace.h"
#include "ui/windowing/windowing_system.h"

#include <QApplication>
#include <QIcon>
#include <optional>

namespace {

char FallbackProgramName[] = "Project1";

// A program file whose name is all extension (".run") would give an empty title, which Qt
// would replace with the file name; the program's own name is clearer.
QString TitleFromProgramPath(const QString& path) {
    const QString title = app::ApplicationTitleFromProgramPath(path);
    return title.isEmpty() ? QString::fromLatin1(FallbackProgramName) : title;
}

} // namespace

int main(int argc, char* argv[]) {
    ui::BeginStartupTrace();
    // The program has no command line of its own, and Qt's options (-platform, -style, ...)
    // are not offered either: only the program's name is passed on.
    char* const programName = (argc > 0 && argv[0] != nullptr) ? argv[0] : FallbackProgramName;
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};

    const QString provisionalTitle = TitleFromProgramPath(QString::fromLocal8Bit(programName));
    ui::windowing::PrepareApplication();
    // The menu bar stays inside the main window, whose layout counts from below it, even on
    // desktops that would move menus to a global bar; not asking for one also spares a round
    // trip to the session bus at start-up.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    std::optional<app::TPlatformStartGuard> startGuard(std::in_place, provisionalTitle);
    QApplication application(qtArgc, qtArgv);
    startGuard.reset();
    ui::TraceStartupStage("application object");
    ui::StartListingTypefaces();
    ui::TraceStartupStage("typefaces being listed");
    // The main window's background is decoded while its controls are built.
    ui::TDrillPageForm::StartDecodingShownPictures(0);

    const QString title = TitleFromProgramPath(QApplication::applicationFilePath());
    QApplication::setApplicationName(title);
    // Desktops that group windows by application id (Wayland's app_id) find the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.multiplicationdrill.Project1"));
    // Before anything is shown: picture boxes are heard as pictures; the pages built hidden
    // after the first paint would otherwise flood a running screen reader with the filling of
    // their boxes just as the pupil's first keys arrive; and a screen reader names the box the
    // focus moves to before it hears of the selections the move changed.
    ui::InstallScreenReaderFilters();
    // The icon lives beside the pictures and is read before any page has loaded one.
    ui::EnsurePicturesRegistered();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon/icon32.png")));
    ui::TraceStartupStage("window icon");

    // Start-up order: the main window is built, placed and shown first, and the event loop
    // paints it; the seven other pages are built after that first paint, one per turn of the
    // loop, in catalogue order, so that input is never held up for longer than one page takes.
    // Nothing the pupil can see depends on when a hidden page is built: it has no window on
    // the screen, its title moves only from its first tick on, and anything that asks for a
    // page before it exists (its menu item, Alt+digit) builds it at once, completely, before
    // showing it. Within a few tens of milliseconds all eight exist, each with its ticker
    // running; at exit those that exist are destroyed from Form8 back to Form1, and a page
    // not built by then never is.
    const app::TCaretBlinkPause caretBlinkPause;
    app::TApplicationWindows windows(title);
    ui::TraceStartupStage("main window built");
    ui::TraceFirstPaint(windows.MainForm());
    windows.ShowMainWindowAtStart();
    ui::TraceStartupStage("main window shown");
    windows.BuildHiddenPagesAfterFirstPaint();
    // While the server and the window manager map the main window, its pictures are decoded.
    ui::windowing::SendRequestsNow();
    windows.MainForm().LoadShownPictures();
    ui::TraceStartupStage("main window's pictures decoded");
    QApplication::exec();
    return 0;
}
