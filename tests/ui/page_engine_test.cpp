// The page engine fails when it is built with a description that lacks what its code needs,
// instead of leaving a control out: the builder hands back the controls it made by name, and
// nothing else; the layout tables know the eight pages and no others.

#include "drill/catalogue.h"
#include "tests/support/offscreen.h"
#include "ui/page/control_builder.h"
#include "ui/page/page_layout.h"

#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

namespace {

// Stands in for a page window: it has the two handlers the description below points to. They are
// bound as member pointers, so they need not be declared as slots.
class TOwner : public QWidget {
public:
    void Button1Click() { ++clicks; }
    void Timer1Timer() {}

    int clicks = 0;
};

ui::TControlSpec<TOwner> Control(ui::TControlKind kind, const char* name, QRect geometry,
                                 void (TOwner::*onClick)() = nullptr) {
    // Value-initialised, so a field not set below holds its default and not an indeterminate
    // value.
    ui::TControlSpec<TOwner> spec{};
    spec.control.kind = kind;
    spec.control.name = QString::fromLatin1(name);
    spec.control.geometry = geometry;
    spec.control.text = QStringLiteral("*");
    spec.onClick = onClick;
    return spec;
}

// The three controls and the timer stay the same in each test. Only the tab order varies, and it
// may name a control that is not among the three.
ui::TWindowSpec<TOwner> Description(std::vector<QString> tabOrder) {
    using ui::TControlKind;
    return {{Control(TControlKind::Label, "Label1", QRect(8, 8, 0, 0)),
             Control(TControlKind::Edit, "Edit1", QRect(8, 32, 40, 21)),
             Control(TControlKind::Button, "Button1", QRect(8, 64, 80, 25), &TOwner::Button1Click)},
            std::move(tabOrder),
            {"Timer1", 1000, &TOwner::Timer1Timer}};
}

} // namespace

class PageEngineTest : public QObject {
    Q_OBJECT

private slots:
    void theBuilderHandsBackEachControlByItsNameAndKind() {
        TOwner owner;
        const ui::TBuiltControls built =
            ui::BuildWindow(owner, owner, Description({"Edit1", "Button1"}));
        QLineEdit& edit = built.Get<QLineEdit>("Edit1");
        // Compares addresses: Get must return the very child that lives in the window.
        QCOMPARE(&edit, owner.findChild<QLineEdit*>("Edit1"));
        // The window is never shown, yet focusWidget still reports the child that was given the
        // focus, here the first name in the tab order.
        QCOMPARE(owner.focusWidget(), &edit);
        // click() calls the handler before it returns, so the count can be read without running an
        // event loop.
        built.Get<QPushButton>("Button1").click();
        QCOMPARE(owner.clicks, 1);
        // A base class is accepted as the kind, so a label can be fetched as a plain QWidget.
        QCOMPARE(built.Get<QWidget>("Label1").objectName(), QStringLiteral("Label1"));
    }

    void aNameNotBuiltOrAnotherKindFails() {
        TOwner owner;
        const ui::TBuiltControls built = ui::BuildWindow(owner, owner, Description({"Edit1"}));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, built.Get<QWidget>("Edit2"));
        // Edit1 was built, but as a line edit, so this fails on the kind where the line above
        // fails on the name.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, built.Get<QPushButton>("Edit1"));
    }

    // One unknown name after a valid one is enough, and the exception comes from BuildWindow
    // itself, before a control is asked for.
    void aTabOrderNamingAControlNotBuiltFailsTheBuilding() {
        TOwner owner;
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 ui::BuildWindow(owner, owner, Description({"Edit1", "Edit9"})));
    }

    void onlyTheEightPagesHaveALayout() {
        for (int position = 0; position < static_cast<int>(drill::PageCount); ++position) {
            // Besides checking that position 0 alone has the main menu, the loop shows that no
            // valid position throws.
            QCOMPARE(ui::PageLayout(position).window.hasMainMenu, position == 0);
        }
        // The nearest positions outside the range on both sides: valid ones run from 0 to
        // PageCount - 1.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, ui::PageLayout(-1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range,
                                 ui::PageLayout(static_cast<int>(drill::PageCount)));
    }
};

int main(int argc, char* argv[]) {
    return test_support::RunOnOffscreenPlatform<PageEngineTest>(argc, argv);
}

#include "page_engine_test.moc"
