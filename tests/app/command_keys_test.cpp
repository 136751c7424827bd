// Keys pressed with Alt or the logo key are commands, never typing, in every edit box of the
// main window and of a page: they leave the box and the page's state as they were, while the
// main window's menu keys still open their pages from any box. Plain keys, Shift, the keypad,
// AltGr (as X11 and as Windows report it), pasting and input methods still type.
//
// Keys go in through the window, as the windowing system delivers them, so Qt's shortcut
// matching runs before the focused box sees the key, as it does for real key presses.

#include "app/application_windows.h"
#include "app/show_page.h"
#include "tests/support/offscreen.h"
#include "tests/support/pages.h"
#include "ui/base/text_convert.h"
#include "ui/page/control_names.h"
#include "ui/widgets/command_key.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {

struct TKey {
    Qt::Key key;
    QString text; // what the windowing system gives as the key's text
    Qt::KeyboardModifiers modifiers;
};

// The main window and the page for 5, by catalogue position.
constexpr int MainWindow = 0;
constexpr int PageFor5 = 3;

// Latin and Cyrillic letters, digits, signs and editing keys with Alt or the logo key held;
// on X11 each of them would type or edit without the edit box's own rule. Digits are ones no
// menu item answers to; Qt's shortcut matching takes Alt with a keypad digit for the digit.
const std::pair<const char*, TKey> CommandKeys[] = {
    {"Alt+Q", {Qt::Key_Q, "q", Qt::AltModifier}},
    {"Alt+Shift+Q", {Qt::Key_Q, "Q", Qt::AltModifier | Qt::ShiftModifier}},
    {"Alt+0", {Qt::Key_0, "0", Qt::AltModifier}},
    {"Alt+1", {Qt::Key_1, "1", Qt::AltModifier}},
    {"Alt+comma", {Qt::Key_Comma, ",", Qt::AltModifier}},
    {"Alt+Shift+1 (!)", {Qt::Key_Exclam, "!", Qt::AltModifier | Qt::ShiftModifier}},
    {"Alt+Cyrillic ve", {Qt::Key(0x0412), "в", Qt::AltModifier}},
    {"Alt+Cyrillic de", {Qt::Key(0x0414), "д", Qt::AltModifier}},
    {"Alt+keypad 1", {Qt::Key_1, "1", Qt::AltModifier | Qt::KeypadModifier}},
    {"Alt+Backspace", {Qt::Key_Backspace, "\b", Qt::AltModifier}},
    {"Meta+Q", {Qt::Key_Q, "q", Qt::MetaModifier}},
    {"Meta+5", {Qt::Key_5, "5", Qt::MetaModifier}},
    {"Meta+Backspace", {Qt::Key_Backspace, "\b", Qt::MetaModifier}},
};

// One box of each kind, from different rows.
const std::pair<const char*, QString> Boxes[] = {
    {"factor box", ui::names::FactorBox(1)},
    {"multiplicand box", ui::names::MultiplicandBox(3)},
    {"answer box", ui::names::AnswerBox(5)},
    {"score box", ui::names::ScoreBox},
};

const std::pair<const char*, int> Windows[] = {
    {"main window", MainWindow},
    {"page for 5", PageFor5},
};

void Press(QWidget& window, const TKey& key) {
    QTest::sendKeyEvent(QTest::Click, window.windowHandle(), key.key, key.text, key.modifiers);
}

void Type(QWidget& window, const QString& text) {
    for (const QChar character : text) {
        Press(window, {Qt::Key(character.toUpper().unicode()), QString(character), {}});
    }
}

} // namespace

Q_DECLARE_METATYPE(Qt::KeyboardModifiers)
Q_DECLARE_METATYPE(TKey)

class CommandKeysTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void ruleTellsCommandsFromTyping_data();
    void ruleTellsCommandsFromTyping();
    void commandKeyLeavesTheBoxAndThePageAlone_data();
    void commandKeyLeavesTheBoxAndThePageAlone();
    void menuKeyOfTheMainWindowOpensItsPageFromEveryBox_data();
    void menuKeyOfTheMainWindowOpensItsPageFromEveryBox();
    void altDigitOnAPageOpensNothingAndTypesNothing_data();
    void altDigitOnAPageOpensNothingAndTypesNothing();
    void typingKeysStillType_data();
    void typingKeysStillType();
    void pasteStillWorks_data();
    void pasteStillWorks();
    void inputMethodStillTypes_data();
    void inputMethodStillTypes();

private:
    // Shows the window at the position active, as the program does, with the focus in the
    // named box.
    QLineEdit& focusBox(int position, const QString& boxName);
    ui::TDrillPageForm& page(int position) const {
        return windows_->Page(static_cast<std::size_t>(position));
    }

    std::unique_ptr<app::TApplicationWindows> windows_;
};

void CommandKeysTest::init() {
    windows_ = std::make_unique<app::TApplicationWindows>(QStringLiteral("Project1"));
}

void CommandKeysTest::cleanup() {
    windows_.reset();
}

QLineEdit& CommandKeysTest::focusBox(int position, const QString& boxName) {
    ui::TDrillPageForm& window = page(position);
    app::ShowPage(window);
    if (!QTest::qWaitForWindowActive(&window)) {
        qFatal("%s does not become active", qPrintable(window.objectName()));
    }
    auto* const box = test_support::Find<QLineEdit>(window, boxName);
    if (!box) {
        qFatal("no box %s", qPrintable(boxName));
    }
    box->setFocus(Qt::TabFocusReason);
    return *box;
}

void CommandKeysTest::ruleTellsCommandsFromTyping_data() {
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("command");
    QTest::newRow("a plain key types") << Qt::KeyboardModifiers() << false;
    QTest::newRow("Shift types") << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    QTest::newRow("the keypad types") << Qt::KeyboardModifiers(Qt::KeypadModifier) << false;
    QTest::newRow("Ctrl is left to the box") << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("Alt is a command") << Qt::KeyboardModifiers(Qt::AltModifier) << true;
    QTest::newRow("Alt with Shift is a command") << (Qt::AltModifier | Qt::ShiftModifier) << true;
    QTest::newRow("Alt on the keypad is a command")
        << (Qt::AltModifier | Qt::KeypadModifier) << true;
    QTest::newRow("the logo key is a command") << Qt::KeyboardModifiers(Qt::MetaModifier) << true;
    QTest::newRow("the logo key with Ctrl is a command")
        << (Qt::MetaModifier | Qt::ControlModifier) << true;
    QTest::newRow("AltGr as X11 reports it types")
        << Qt::KeyboardModifiers(Qt::GroupSwitchModifier) << false;
    QTest::newRow("AltGr with Shift as X11 reports it types")
        << (Qt::GroupSwitchModifier | Qt::ShiftModifier) << false;
    QTest::newRow("AltGr as Windows reports it (Ctrl+Alt) types")
        << (Qt::ControlModifier | Qt::AltModifier) << false;
    QTest::newRow("AltGr with Shift as Windows reports it types")
        << (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier) << false;
}

void CommandKeysTest::ruleTellsCommandsFromTyping() {
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, command);
    QCOMPARE(ui::IsCommandKey(modifiers), command);
}

void CommandKeysTest::commandKeyLeavesTheBoxAndThePageAlone_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<TKey>("key");
    for (const auto& [windowName, position] : Windows) {
        for (const auto& [boxKind, boxName] : Boxes) {
            for (const auto& [keyName, key] : CommandKeys) {
                QTest::addRow("%s, %s, %s", windowName, boxKind, keyName)
                    << position << boxName << key;
            }
        }
    }
}

void CommandKeysTest::commandKeyLeavesTheBoxAndThePageAlone() {
    QFETCH(int, position);
    QFETCH(QString, boxName);
    QFETCH(TKey, key);
    QLineEdit& box = focusBox(position, boxName);
    // Typed text, all of it selected: any key that typed or edited would change it.
    box.selectAll();
    Type(page(position), "12");
    box.selectAll();
    const drill::TDrillPageState before = page(position).State();

    Press(page(position), key);

    QCOMPARE(box.text(), QStringLiteral("12"));
    QCOMPARE(box.selectedText(), QStringLiteral("12"));
    QVERIFY(page(position).State() == before);
    QCOMPARE(QApplication::focusWidget(), &box);
}

void CommandKeysTest::menuKeyOfTheMainWindowOpensItsPageFromEveryBox_data() {
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<int>("digit");
    for (const auto& [boxKind, boxName] : Boxes) {
        for (int digit = 2; digit <= 9; ++digit) {
            QTest::addRow("Alt+%d from the %s", digit, boxKind) << boxName << digit;
        }
    }
}

void CommandKeysTest::menuKeyOfTheMainWindowOpensItsPageFromEveryBox() {
    QFETCH(QString, boxName);
    QFETCH(int, digit);
    QLineEdit& box = focusBox(MainWindow, boxName);
    const QString text = box.text();
    const drill::TDrillPageState before = page(MainWindow).State();

    Press(page(MainWindow), {Qt::Key(Qt::Key_0 + digit), QString::number(digit), Qt::AltModifier});

    QTRY_COMPARE(QApplication::activeWindow(), &page(digit - 2));
    QCOMPARE(box.text(), text);
    QVERIFY(page(MainWindow).State() == before);
}

void CommandKeysTest::altDigitOnAPageOpensNothingAndTypesNothing_data() {
    QTest::addColumn<int>("digit");
    for (int digit = 2; digit <= 9; ++digit) {
        QTest::addRow("Alt+%d", digit) << digit;
    }
}

void CommandKeysTest::altDigitOnAPageOpensNothingAndTypesNothing() {
    QFETCH(int, digit);
    // As the page comes up: the focus in the row 1 factor box, its "5" selected.
    QLineEdit& box = focusBox(PageFor5, ui::names::FactorBox(1));
    QCOMPARE(box.selectedText(), QStringLiteral("5"));

    Press(page(PageFor5), {Qt::Key(Qt::Key_0 + digit), QString::number(digit), Qt::AltModifier});

    QCOMPARE(box.text(), QStringLiteral("5"));
    QCOMPARE(box.selectedText(), QStringLiteral("5"));
    QCOMPARE(QApplication::activeWindow(), &page(PageFor5));
    for (std::size_t other = 0; other < windows_->Count(); ++other) {
        QCOMPARE(windows_->Page(other).isVisible(), other == PageFor5);
    }
}

void CommandKeysTest::typingKeysStillType_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<TKey>("key");
    QTest::addColumn<QString>("typed");
    const std::pair<const char*, TKey> typing[] = {
        {"a digit", {Qt::Key_7, "7", {}}},
        {"a Cyrillic letter", {Qt::Key(0x0412), "в", {}}},
        {"Shift+1 (!)", {Qt::Key_Exclam, "!", Qt::ShiftModifier}},
        {"keypad 5", {Qt::Key_5, "5", Qt::KeypadModifier}},
        {"AltGr+Q as X11 reports it (@)", {Qt::Key_At, "@", Qt::GroupSwitchModifier}},
        {"AltGr+E as X11 reports it (euro)", {Qt::Key(0x20ac), "€", Qt::GroupSwitchModifier}},
        {"AltGr+Q as Windows reports it (@)",
         {Qt::Key_At, "@", Qt::ControlModifier | Qt::AltModifier}},
    };
    for (const auto& [windowName, position] : Windows) {
        for (const auto& [keyName, key] : typing) {
            QTest::addRow("%s, %s", windowName, keyName) << position << key << key.text;
        }
    }
}

void CommandKeysTest::typingKeysStillType() {
    QFETCH(int, position);
    QFETCH(TKey, key);
    QFETCH(QString, typed);
    QLineEdit& box = focusBox(position, ui::names::AnswerBox(1));

    Press(page(position), key);

    QCOMPARE(box.text(), typed);
    QCOMPARE(page(position).State().answers[0], ui::FromQString(typed));
}

void CommandKeysTest::pasteStillWorks_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<TKey>("key");
    for (const auto& [windowName, position] : Windows) {
        QTest::addRow("%s, Ctrl+V", windowName)
            << position << TKey{Qt::Key_V, "\x16", Qt::ControlModifier};
        QTest::addRow("%s, Shift+Insert", windowName)
            << position << TKey{Qt::Key_Insert, "", Qt::ShiftModifier};
    }
}

void CommandKeysTest::pasteStillWorks() {
    QFETCH(int, position);
    QFETCH(TKey, key);
    QApplication::clipboard()->setText(QStringLiteral("42"));
    QLineEdit& box = focusBox(position, ui::names::AnswerBox(2));

    Press(page(position), key);

    QCOMPARE(box.text(), QStringLiteral("42"));
    QCOMPARE(page(position).State().answers[1], drill::TText(U"42"));
}

void CommandKeysTest::inputMethodStillTypes_data() {
    QTest::addColumn<int>("position");
    for (const auto& [windowName, position] : Windows) {
        QTest::newRow(windowName) << position;
    }
}

void CommandKeysTest::inputMethodStillTypes() {
    QFETCH(int, position);
    QLineEdit& box = focusBox(position, ui::names::AnswerBox(3));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("36"));

    QApplication::sendEvent(&box, &commit);

    QCOMPARE(box.text(), QStringLiteral("36"));
    QCOMPARE(page(position).State().answers[2], drill::TText(U"36"));
}

int main(int argc, char* argv[]) {
    return test_support::RunOnOffscreenPlatform<CommandKeysTest>(argc, argv);
}

#include "command_keys_test.moc"
