/*
 * Builds pages, finds their controls and supplies the catalogue's texts for the tests. Lookups by
 * name go through Control, which ends the program when nothing matches; the templates in the
 * header add the check of the kind and report through the two Fail functions.
 */
#include "tests/support/pages.h"

#include <QDir>
#include <QTest>
#include <cstddef>

namespace test_support {

std::unique_ptr<ui::TDrillPageForm> MakePage(int position) {
    return std::make_unique<ui::TDrillPageForm>(static_cast<std::size_t>(position));
}

QString PageName(int position) {
    const auto name = drill::DrillCatalogue()[static_cast<std::size_t>(position)].name;
    // The length is passed explicitly, so the name need not end in a null character.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString Expected(const drill::TDrillPageSpec& spec, int row) {
    // Rows count from 1 and the array from 0: row 8 reads rows[7].
    return ui::ToQString(spec.rows[static_cast<std::size_t>(row - 1)].expected);
}

QStringList AllBoxNames() {
    QStringList names;
    for (int row = 1; row <= Rows; ++row) {
        names << ui::names::FactorBox(row);
    }
    for (int row = 1; row <= Rows; ++row) {
        names << ui::names::MultiplicandBox(row);
    }
    for (int row = 1; row <= Rows; ++row) {
        names << ui::names::AnswerBox(row);
    }
    names << ui::names::ScoreBox;
    return names;
}

void AddPageRows() {
    QTest::addColumn<int>("page");
    for (int page = 0; page < Pages; ++page) {
        QTest::newRow(qPrintable(PageName(page))) << page;
    }
}

QWidget& Control(const QWidget& window, const QString& name) {
    auto* const control = window.findChild<QWidget*>(name);
    if (!control) {
        qFatal("no control named %s on %s", qPrintable(name), qPrintable(window.objectName()));
    }
    return *control;
}

void FailNotOfKind(const QWidget& window, const QString& name) {
    qFatal("%s on %s is not of the expected kind", qPrintable(name),
           qPrintable(window.objectName()));
}

void FailNoChild(const QObject& parent, const QString& name) {
    qFatal("no %s of the expected kind on %s", qPrintable(name), qPrintable(parent.objectName()));
}

bool ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    // Activation is only requested above; the result is false if it does not happen before Qt's
    // default timeout.
    return QTest::qWaitForWindowActive(&window);
}

void PaintEveryPicture(ui::TDrillPageForm& page) {
    page.show();
    page.Button1Click();
    Control(page, "Image2").show();
    // Rendering into a pixmap paints the page at once, without waiting for the event loop.
    page.grab();
}

qsizetype ThreadCount() {
    // The kernel keeps one directory per thread here; counting "." and ".." would add two.
    return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

} // namespace test_support
