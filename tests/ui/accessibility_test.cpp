// What a screen reader finds on a page, read through Qt's accessibility interfaces: every box,
// button and picture named in Russian, the row boxes naming their problem, and the feedback
// messages as readable text.

#include "tests/support/offscreen.h"
#include "tests/support/pages.h"
#include "ui/accessibility/picture_accessible.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>

namespace {

// Flattens the accessibility tree of a page into a map from object name to role and spoken name,
// so that the cases can look controls up by names such as "Edit25". Collect fills the map
// recursively and Tree starts it at the window. The map is a snapshot: a case has to bring the
// page into the wanted state first, by clicking Check or ticking the title, and call Tree
// afterwards. IsRussian then judges names whose exact wording a case leaves open.
struct TAccessibleNode {
    QAccessible::Role role;
    QString name;
};

// Walks the accessibility tree from the window, as an assistive tool would.
void Collect(QAccessibleInterface* node, QMap<QString, TAccessibleNode>& found) {
    if (!node) {
        return;
    }
    // A node without an object or an object name is left out of the map, yet its children are
    // still visited. Should two nodes share an object name, the one visited later replaces the
    // earlier.
    if (QObject* object = node->object(); object && !object->objectName().isEmpty()) {
        found.insert(object->objectName(), {node->role(), node->text(QAccessible::Name)});
    }
    for (int i = 0; i < node->childCount(); ++i) {
        Collect(node->child(i), found);
    }
}

QMap<QString, TAccessibleNode> Tree(QWidget& page) {
    QMap<QString, TAccessibleNode> found;
    Collect(QAccessible::queryAccessibleInterface(&page), found);
    return found;
}

// A single Cyrillic letter is enough. Ё and ё are listed apart because they lie outside the code
// ranges А-Я and а-я.
bool IsRussian(const QString& text) {
    return text.contains(QRegularExpression("[А-Яа-яЁё]"));
}

} // namespace

class TAccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    // As the program does at start-up, with the rest of its screen-reader set-up.
    void initTestCase() { ui::HearPicturesAsPictures(); }

    void everyControlIsNamedInRussian_data() { test_support::AddPageRows(); }

    void everyControlIsNamedInRussian() {
        QFETCH(int, page);
        const auto form = test_support::MakePage(page);
        form->show();
        const auto tree = Tree(*form);
        QStringList expected;
        for (int number = 1; number <= 25; ++number) {
            expected << QString("Edit%1").arg(number);
        }
        expected << "Button1"
                 << "Button2"
                 << "Image1"
                 << "Image2"
                 << "Image3";
        // Button3 is demanded from page 1 on; page 0 is neither required to have it nor to lack
        // it.
        if (page != 0) {
            expected << "Button3";
        }
        for (const QString& name : expected) {
            // Presence is checked first because a const QMap answers a missing key with a default
            // node, which would look like a control with an empty name.
            QVERIFY2(tree.contains(name), qPrintable(name + " is not in the tree"));
            QVERIFY2(IsRussian(tree[name].name), qPrintable(name + ": " + tree[name].name));
        }
        QCOMPARE(tree["Edit25"].role, QAccessible::EditableText);
        QCOMPARE(tree["Button1"].role, QAccessible::Button);
        for (const char* picture : {"Image1", "Image2", "Image3"}) {
            QCOMPARE(tree[picture].role, QAccessible::Graphic);
        }
        // Both names could be Russian and still be the same, which would leave a listener unable
        // to tell the two pictures apart.
        QVERIFY(tree["Image2"].name != tree["Image3"].name);
    }

    void rowBoxesTellTheirProblem_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Form1 row 1 factor")
            << 0 << 1 << "Пример 1: 2 умножить на 5. Первый множитель";
        // Boxes are numbered by column, eight rows to each: 14 = 8 + 6 is the second factor of row
        // 6, and 24 = 16 + 8 below is the answer of row 8.
        QTest::newRow("Form4 row 6 multiplicand")
            << 3 << 14 << "Пример 6: 5 умножить на 8. Второй множитель";
        QTest::newRow("Form8 row 8 answer") << 7 << 24 << "Пример 8: 9 умножить на 9. Ответ";
    }

    void rowBoxesTellTheirProblem() {
        QFETCH(int, page);
        QFETCH(int, box);
        QFETCH(QString, expected);
        // The page is never shown here, so the names have to be in place as soon as it is built.
        const auto form = test_support::MakePage(page);
        const auto tree = Tree(*form);
        const QString name = QString("Edit%1").arg(box);
        QCOMPARE(tree[name].role, QAccessible::EditableText);
        QCOMPARE(tree[name].name, expected);
    }

    void feedbackMessagesAreReadableText() {
        const auto form = test_support::MakePage(2);
        form->show();
        // No answer has been typed, so Check yields the failure message; the tree is read only
        // after it.
        form->Button1Click();
        const auto tree = Tree(*form);
        QCOMPARE(tree["Label19"].role, QAccessible::StaticText);
        QCOMPARE(tree["Label19"].name, QString("Эх...Нужно подучить, не расстраивайся!"));
    }

    void theScrollingTitleReadsAsItsWords_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("words");
        QTest::newRow("Form1, 37 trailing spaces") << 0 << "Таблица умножения";
        QTest::newRow("Form5, ending in й") << 4 << "Таблица умножений";
    }

    void theScrollingTitleReadsAsItsWords() {
        QFETCH(int, page);
        QFETCH(QString, words);
        const auto form = test_support::MakePage(page);
        form->show();
        // Three ticks carry "Таб" to the end, leaving "лица умножения", the spaces and then "Таб"
        // on Form1. The spoken name must still be the whole words, without the padding.
        for (int tick = 0; tick < 3; ++tick) {
            form->Timer1Timer();
        }
        const auto tree = Tree(*form);
        QCOMPARE(tree["Label1"].role, QAccessible::StaticText);
        QCOMPARE(tree["Label1"].name, words);
    }
};

int main(int argc, char* argv[]) {
    return test_support::RunOnOffscreenPlatform<TAccessibilityTest>(argc, argv);
}
#include "accessibility_test.moc"
