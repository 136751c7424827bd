// The typefaces the pages are drawn in: the face Qt really renders is the one the program
// chose (the named face or its own stand-in, never one the system picks), it has every
// character the pages show, and bold and italic come out as asked.

#include "drill/page_state.h"
#include "tests/support/offscreen.h"
#include "tests/support/pages.h"
#include "ui/media/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>

namespace {

// Collects the characters of the boxes, signs and buttons, then those of all the page titles and
// both messages. Repeated characters are harmless, as the caller just asks the font about each one
// in turn.
QString EveryShownText() {
    QString texts = "*=0123456789 Проверить Очистить Назад";
    for (const auto& page : drill::DrillCatalogue()) {
        texts += QString::fromStdU32String(std::u32string(page.title));
    }
    texts += QString::fromStdU32String(std::u32string(drill::SuccessMessage));
    texts += QString::fromStdU32String(std::u32string(drill::FailureMessage));
    return texts;
}

} // namespace

class TFontsTest : public QObject {
    Q_OBJECT

private slots:
    void rolesRenderInTheChosenFaceWithEveryCharacter_data() {
        // The enums travel through the table as plain ints and are cast back in the test.
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("typeface");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        using R = ui::TFontRole;
        using T = ui::TTypeface;
        QTest::newRow("window font")
            << int(R::Window) << int(T::MsSansSerif) << 11 << false << false;
        QTest::newRow("main title")
            << int(R::MainTitle) << int(T::PalatinoLinotype) << 21 << true << true;
        QTest::newRow("title") << int(R::Title) << int(T::TimesNewRoman) << 24 << true << true;
        QTest::newRow("times sign")
            << int(R::TimesSign) << int(T::MsSansSerif) << 32 << true << false;
        QTest::newRow("equals sign")
            << int(R::EqualsSign) << int(T::MsSansSerif) << 24 << true << false;
        QTest::newRow("message") << int(R::Message) << int(T::MsSansSerif) << 19 << true << true;
        QTest::newRow("button") << int(R::Button) << int(T::MsSansSerif) << 16 << true << true;
    }

    void rolesRenderInTheChosenFaceWithEveryCharacter() {
        QFETCH(int, role);
        QFETCH(int, typeface);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        const QFont font = ui::PageFont(ui::TFontRole(role));
        const QString chosen = ui::ResolvedFamily(ui::TTypeface(typeface));
        // Qt may add the foundry to a family name, as in "Name [Foundry]". The part before " [" is
        // the bare name, and a name without brackets comes through whole.
        const QString face = chosen.section(" [", 0, 0);
        QVERIFY2(face == ui::RequestedFamily(ui::TTypeface(typeface)) ||
                     face == ui::StandInFamily(ui::TTypeface(typeface)),
                 qPrintable(chosen));
        // QFontInfo describes the font that was really matched, while the QFont would only repeat
        // what was asked for. The full name, foundry included, must agree here.
        const QFontInfo info(font);
        QCOMPARE(info.family(), chosen);
        QCOMPARE(info.pixelSize(), pixelSize);
        QCOMPARE(info.bold(), bold);
        QCOMPARE(info.italic(), italic);
        // A raw font is one physical face, with no falling back to others. Text drawn with a QFont
        // could borrow a missing letter from another font without a sign of it.
        const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Cyrillic);
        QVERIFY(raw.isValid());
        for (const QChar character : EveryShownText()) {
            QVERIFY2(raw.supportsCharacter(character), qPrintable(QString(character)));
        }
    }

    void standInsAreInstalledWithCyrillic_data() {
        QTest::addColumn<int>("typeface");
        QTest::newRow("for MS Sans Serif") << int(ui::TTypeface::MsSansSerif);
        QTest::newRow("for Times New Roman") << int(ui::TTypeface::TimesNewRoman);
        QTest::newRow("for Palatino Linotype") << int(ui::TTypeface::PalatinoLinotype);
    }

    void standInsAreInstalledWithCyrillic() {
        QFETCH(int, typeface);
        const QString standIn = ui::StandInFamily(ui::TTypeface(typeface));
        const QStringList installed = QFontDatabase::families(QFontDatabase::Cyrillic);
        const auto found = std::find_if(installed.begin(), installed.end(), [&](const QString& f) {
            return f.section(" [", 0, 0) == standIn;
        });
        // QVERIFY2 leaves the test when it fails, so the iterator is not read at the end of the
        // list below.
        QVERIFY2(found != installed.end(), qPrintable(standIn));
        // Each of the three typefaces has a role that is both bold and italic. The lookup uses the
        // full installed name, foundry included.
        QVERIFY(QFontDatabase::styles(*found).contains("Bold Italic"));
    }
};

int main(int argc, char* argv[]) {
    return test_support::RunOnOffscreenPlatform<TFontsTest>(argc, argv);
}
#include "fonts_test.moc"
