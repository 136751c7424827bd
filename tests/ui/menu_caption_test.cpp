/*
 * Checks how a menu caption gets its mnemonic mark, first on the conversion alone with a table of
 * captions, then on actions built into a real menu bar. The second test also triggers those
 * actions and reads from the owner which handlers ran and in what order.
 */
#include "tests/support/offscreen.h"
#include "ui/base/text_convert.h"
#include "ui/widgets/main_menu.h"

#include <QTest>

namespace {

class MenuCaptionTest : public QObject {
    Q_OBJECT
private slots:
    void marksTheMnemonicAndEscapesAmpersands_data();
    void marksTheMnemonicAndEscapesAmpersands();
    void buildsOneActionPerRowBoundToItsHandler();
};

using Index = std::optional<std::size_t>;

void MenuCaptionTest::marksTheMnemonicAndEscapesAmpersands_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<Index>("mnemonic");
    QTest::addColumn<QString>("marked");
    // The index counts from zero in the caption as written, spaces included, so 5 is the digit
    // itself.
    QTest::newRow("digit item") << QStringLiteral("* на 5") << Index(5)
                                << QStringLiteral("* на &5");
    QTest::newRow("no mnemonic stays plain")
        << QStringLiteral("Выход") << Index() << QStringLiteral("Выход");
    QTest::newRow("first character")
        << QStringLiteral("File") << Index(0) << QStringLiteral("&File");
    QTest::newRow("last character") << QStringLiteral("ab") << Index(1) << QStringLiteral("a&b");
    // Qt menus read a single ampersand as the mark, so a literal one has to be doubled or D would
    // become a second mnemonic.
    QTest::newRow("literal ampersand doubled")
        << QStringLiteral("R&D") << Index(0) << QStringLiteral("&R&&D");
    // Index 2 is B in the unescaped caption. Doubling the ampersand must not shift it, which gives
    // two literal ampersands and then the mark.
    QTest::newRow("mnemonic right after an ampersand")
        << QStringLiteral("A&B") << Index(2) << QStringLiteral("A&&&B");
}

void MenuCaptionTest::marksTheMnemonicAndEscapesAmpersands() {
    QFETCH(QString, caption);
    QFETCH(Index, mnemonic);
    QFETCH(QString, marked);
    QCOMPARE(ui::CaptionWithMnemonic(ui::FromQString(caption), mnemonic), marked);
}

class TOwner : public QObject {
public:
    void First() { calls.push_back(1); }
    void Second() { calls.push_back(2); }
    std::vector<int> calls;
};

void MenuCaptionTest::buildsOneActionPerRowBoundToItsHandler() {
    const ui::TMenuItemSpec<TOwner> items[] = {{"NFirst", U"one", &TOwner::First},
                                               {"NSecond", U"Open", &TOwner::Second}};
    QMenuBar bar;
    TOwner owner;
    const std::vector<QAction*> actions = ui::BuildMenuItems<TOwner>(bar, owner, items);

    QCOMPARE(bar.actions().size(), 2);
    QCOMPARE(bar.actions().at(0), actions.at(0));
    QCOMPARE(actions.at(0)->objectName(), QStringLiteral("NFirst"));
    QCOMPARE(actions.at(0)->text(), QStringLiteral("&one"));
    QCOMPARE(actions.at(1)->objectName(), QStringLiteral("NSecond"));
    // The specs name no mnemonic. "one" has taken o, and the capital O of "Open" counts as the
    // same key, so the mark moves on to p.
    QCOMPARE(actions.at(1)->text(), QStringLiteral("O&pen"));
    QVERIFY(actions.at(0)->menu() == nullptr);

    // Triggered in reverse, so that handlers bound to the wrong rows would record 1, 2 instead of
    // 2, 1.
    actions.at(1)->trigger();
    actions.at(0)->trigger();
    QCOMPARE(owner.calls, (std::vector<int>{2, 1}));
}

} // namespace

int main(int argc, char* argv[]) {
    return test_support::RunOnOffscreenPlatform<MenuCaptionTest>(argc, argv);
}

#include "menu_caption_test.moc"
