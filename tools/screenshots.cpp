// Developer tool: renders every page of the program, as the application builds it, to PNG
// files for the README: fresh, after a Check with one wrong answer, and after a perfect Check.
// Usage: screenshots [output folder]   (default: docs/screens in the source tree)
// Qt's offscreen platform draws them in Qt's own colours; a platform named in QT_QPA_PLATFORM
// (xcb, on an X display) is kept, so a desktop's theme can be shown, as
//   QT_QPA_PLATFORM=xcb XDG_CURRENT_DESKTOP=GNOME GTK_THEME=Adwaita:dark screenshots FOLDER

#include "app/application_windows.h"
#include "drill/catalogue.h"
#include "tests/support/offscreen.h"
#include "ui/base/text_convert.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <cstdio>

namespace {

void TypeAnswers(ui::TDrillPageForm& page, const drill::TDrillPageSpec& spec, bool oneWrong) {
    for (std::size_t row = 0; row < drill::RowsPerPage; ++row) {
        auto* const box =
            page.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(17 + static_cast<int>(row)));
        const bool wrong = oneWrong && row == 2;
        box->setText(wrong ? QStringLiteral("7") : ui::ToQString(spec.rows[row].expected));
    }
}

bool Save(QWidget& page, const QDir& folder, const QString& moment) {
    // Let the window settle (layout, scroll bars, label sizes) as the event loop would.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QString path =
        folder.filePath(QStringLiteral("%1-%2.png").arg(page.objectName().toLower(), moment));
    const bool saved = page.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        test_support::SelectOffscreenPlatform();
    }
    QApplication application(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1])
                               : QStringLiteral(DRILL_SOURCE_DIR "/docs/screens"));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "screenshots: cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    app::TApplicationWindows windows(QStringLiteral("Project1"));
    bool allSaved = true;
    for (std::size_t position = 0; position < windows.Count(); ++position) {
        ui::TDrillPageForm& page = windows.Page(position);
        page.show();
        allSaved &= Save(page, folder, QStringLiteral("fresh"));
        TypeAnswers(page, drill::DrillCatalogue()[position], true);
        page.Button1Click();
        allSaved &= Save(page, folder, QStringLiteral("failed"));
        page.Button2Click();
        TypeAnswers(page, drill::DrillCatalogue()[position], false);
        page.Button1Click();
        allSaved &= Save(page, folder, QStringLiteral("perfect"));
        page.hide();
    }
    return allSaved ? 0 : 1;
}
