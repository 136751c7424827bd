/*
 * Checks app::ApplicationTitleFromProgramPath against a table of paths and expected titles; Qt
 * Test runs the check once for each row of the _data slot. Together the rows fix the rule: take
 * what follows the last separator, cut it at its first dot, keep the first character as it is and
 * lower the rest.
 */
#include "app/application_title.h"

#include <QDir>
#include <QTest>

namespace {

class ApplicationTitleTest : public QObject {
    Q_OBJECT
private slots:
    void madeFromTheProgramFileName_data();
    void madeFromTheProgramFileName();
};

void ApplicationTitleTest::madeFromTheProgramFileName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("bare name") << "Project1"
                               << "Project1";
    QTest::newRow("folders dropped") << "/usr/local/bin/Project1"
                                     << "Project1";
    QTest::newRow("relative folder dropped") << "./build/app/Project1"
                                             << "Project1";
    QTest::newRow("dot in a folder is not an extension") << "/opt/v1.2/Drill"
                                                         << "Drill";
    QTest::newRow("extension dropped") << "/opt/Project1.exe"
                                       << "Project1";
    // toNativeSeparators gives backslashes on Windows and leaves the slashes alone elsewhere, so
    // the row holds on either system.
    QTest::newRow("folders dropped at the system's own separator")
        << QDir::toNativeSeparators("C:/Users/Pupil/Desktop/PROJECT1.exe") << "Project1";
    QTest::newRow("several dots cut at the first") << "Project1.tar.gz.exe"
                                                   << "Project1";
    QTest::newRow("upper case lowered after the first") << "PROJECT1.EXE"
                                                        << "Project1";
    QTest::newRow("first character kept in lower case") << "project1"
                                                        << "project1";
    QTest::newRow("mixed case") << "mUlTi-Drill_2"
                                << "multi-drill_2";
    QTest::newRow("cyrillic lowered") << "/usr/bin/ТАБЛИЦА.bin"
                                      << "Таблица";
    // U+1D400 takes two UTF-16 units in a QString, so keeping the first character means keeping a
    // pair; only the "BC" after it is lowered.
    QTest::newRow("first character outside the BMP kept whole")
        << QString::fromUtf8("\U0001D400BC") << QString::fromUtf8("\U0001D400bc");
    // U+10400 becomes U+10428 only if its two units are lowered together.
    QTest::newRow("letter outside the BMP lowered whole")
        << QString::fromUtf8("A\U00010400") << QString::fromUtf8("A\U00010428");
    // The first dot is at position 0, which leaves nothing before it.
    QTest::newRow("name that is only an extension") << "/usr/bin/.hidden"
                                                    << "";
    QTest::newRow("folder without a name") << "/usr/bin/"
                                           << "";
}

void ApplicationTitleTest::madeFromTheProgramFileName() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(app::ApplicationTitleFromProgramPath(path), title);
}

} // namespace

QTEST_APPLESS_MAIN(ApplicationTitleTest)

#include "application_title_test.moc"
