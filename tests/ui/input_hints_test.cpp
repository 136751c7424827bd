// What each box tells input methods, such as an on-screen keyboard that picks its keys by it:
// the answer boxes that they take digits, every other box what a line edit says by itself.
// A hint is only a hint: an answer box still takes whatever a keyboard sends.

#include "tests/support/offscreen.h"
#include "tests/support/pages.h"

#include <QInputMethodQueryEvent>
#include <QLineEdit>

namespace {

Qt::InputMethodHints HintsAsked(QLineEdit& box) {
    // As an input method asks the focused box.
    QInputMethodQueryEvent query(Qt::ImHints);
    QApplication::sendEvent(&box, &query);
    return Qt::InputMethodHints(query.value(Qt::ImHints).toInt());
}

} // namespace

class TInputHintsTest : public QObject {
    Q_OBJECT

private slots:
    void eachBoxKindTellsItsHints_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<Qt::InputMethodHints>("hints");
        const auto rowBoxes = [](QString (*name)(int)) {
            QStringList names;
            for (int row = 1; row <= test_support::Rows; ++row) {
                names << name(row);
            }
            return names;
        };
        const struct {
            const char* kind;
            QStringList boxes;
            Qt::InputMethodHints hints;
        } kinds[] = {
            {"factor", rowBoxes(ui::names::FactorBox), Qt::ImhNone},
            {"multiplicand", rowBoxes(ui::names::MultiplicandBox), Qt::ImhNone},
            {"answer", rowBoxes(ui::names::AnswerBox), Qt::ImhDigitsOnly},
            {"score", {ui::names::ScoreBox}, Qt::ImhNone},
        };
        for (int page = 0; page < test_support::Pages; ++page) {
            for (const auto& kind : kinds) {
                QTest::addRow("%s %s", qPrintable(test_support::PageName(page)), kind.kind)
                    << page << kind.boxes << kind.hints;
            }
        }
    }

    void eachBoxKindTellsItsHints() {
        QFETCH(int, page);
        QFETCH(QStringList, boxes);
        QFETCH(Qt::InputMethodHints, hints);
        const auto form = test_support::MakePage(page);
        for (const QString& name : boxes) {
            QLineEdit& box = *test_support::Box(*form, name);
            QCOMPARE(box.inputMethodHints(), hints);
            QCOMPARE(HintsAsked(box), hints);
        }
    }

    void anAnswerBoxStillTakesAnyCharacter() {
        const auto form = test_support::MakePage(0);
        QLineEdit& box = *test_support::Box(*form, ui::names::AnswerBox(1));
        // What onboard's "123" layer types with Num Lock off, and letters.
        QTest::keyClicks(&box, "2[-x");
        QCOMPARE(box.text(), QStringLiteral("2[-x"));
    }
};

int main(int argc, char* argv[]) {
    return test_support::RunOnOffscreenPlatform<TInputHintsTest>(argc, argv);
}
#include "input_hints_test.moc"
