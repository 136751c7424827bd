// The shell's logic on the offscreen platform: which windows exist, which is shown, the menu,
// moving between pages, hiding and exit. Minimising together is the window group's
// (window_group_test.cpp).

#include "app/application_windows.h"
#include "app/show_page.h"
#include "app/unit1.h"
#include "drill/catalogue.h"
#include "tests/support/offscreen.h"
#include "tests/support/pages.h"
#include "ui/base/text_convert.h"
#include "ui/page/control_names.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// Runs the event loop until it is ended, with step() run once it has started;
// gives the loop's exit code.
template <typename TStep>
int RunLoop(TStep step) {
    // A zero timer set before exec() fires on the loop's first turn, so step() can close windows
    // or quit a loop that is already running; a quit asked for before exec() has no effect.
    QTimer::singleShot(0, step);
    // A loop that never ends is a failure, not a hang.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
    return QApplication::exec();
}

// Qt Test runs init() and cleanup() around each test function and each data row, so every case
// starts with a new set of windows and no state passes from one to the next. Position 0 is the
// main window and positions 1 to 7 are the other pages. Asking for a page through page() creates
// it hidden if it does not exist yet.
class ApplicationShellTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void createsTheEightPagesHiddenInCatalogueOrder();
    void destroysTheWindowsFromForm8BackToForm1();
    void atStartTheFocusIsInTheRow1FactorBox();
    void menuItemsHaveTheirNamesCaptionsAndMnemonics();
    void menuItemOpensAndActivatesItsPage_data();
    void menuItemOpensAndActivatesItsPage();
    void altDigitOnTheMainWindowOpensItsPage_data();
    void altDigitOnTheMainWindowOpensItsPage();
    void starOn2WhileTheMainWindowIsInFrontChangesNothing();
    void closingAPageHidesItAndKeepsItsState();
    void showPageLeavesAMinimisedPageMinimised();
    void backShowsTheMainWindowAndLeavesThePageOpen_data();
    void backShowsTheMainWindowAndLeavesThePageOpen();
    void closingThePageLeavesTheLoopRunning();
    void closingTheMainWindowEndsTheLoopWithCodeZero_data();
    void closingTheMainWindowEndsTheLoopWithCodeZero();

private:
    app::TForm1& main() const { return windows_->MainForm(); }
    ui::TDrillPageForm& page(std::size_t position) const { return windows_->Page(position); }
    void showMainActive();

    std::unique_ptr<app::TApplicationWindows> windows_;
};

void ApplicationShellTest::init() {
    windows_ = std::make_unique<app::TApplicationWindows>(QStringLiteral("Project1"));
}

void ApplicationShellTest::cleanup() {
    // Does nothing when the test has already reset the pointer itself, as the destruction order
    // test does.
    windows_.reset();
}

void ApplicationShellTest::showMainActive() {
    main().show();
    // Focus and active window checks need the main window to be the active one, and activation
    // arrives through the event loop, hence the wait after the request.
    QApplication::setActiveWindow(&main());
    QVERIFY(QTest::qWaitForWindowActive(&main()));
}

void ApplicationShellTest::createsTheEightPagesHiddenInCatalogueOrder() {
    QCOMPARE(windows_->Count(), drill::PageCount);
    for (std::size_t position = 0; position < drill::PageCount; ++position) {
        const drill::TDrillPageSpec& spec = drill::DrillCatalogue()[position];
        const ui::TDrillPageForm& form = page(position);
        // The name is passed with its length, so it need not end in a null character.
        QCOMPARE(form.objectName(),
                 QString::fromLatin1(spec.name.data(), static_cast<qsizetype>(spec.name.size())));
        QCOMPARE(form.windowTitle(), ui::ToQString(spec.caption));
        QVERIFY(form.isWindow());
        QVERIFY2(form.isHidden(), qPrintable(form.objectName()));
    }
    // The main window is itself the page at position 0, not a ninth window, so both ways of
    // reaching it must give the same object.
    QCOMPARE(&page(0), static_cast<ui::TDrillPageForm*>(&main()));
    QVERIFY(main().MainMenu() != nullptr);
}

void ApplicationShellTest::destroysTheWindowsFromForm8BackToForm1() {
    QStringList destroyed;
    // Asking for each position also makes the page exist, so all eight are there to report their
    // end.
    for (std::size_t position = 0; position < windows_->Count(); ++position) {
        const QString name = page(position).objectName();
        // The name is copied into the handler beforehand, because destroyed() is emitted from the
        // QObject destructor, when the form part of the object is already gone.
        connect(&page(position), &QObject::destroyed, [&destroyed, name] { destroyed << name; });
    }
    // One page on the screen, Form4, must not change the order in which the windows go.
    page(3).show();
    windows_.reset();
    QCOMPARE(destroyed,
             QStringList({"Form8", "Form7", "Form6", "Form5", "Form4", "Form3", "Form2", "Form1"}));
}

void ApplicationShellTest::atStartTheFocusIsInTheRow1FactorBox() {
    showMainActive();
    auto* const factorBox = test_support::Find<QLineEdit>(main(), ui::names::FactorBox(1));
    QVERIFY(factorBox != nullptr);
    QCOMPARE(QApplication::focusWidget(), factorBox);
    QCOMPARE(factorBox->selectedText(), QStringLiteral("2"));
    // Starts at 1 because position 0 is the main window, which is visible by now.
    for (std::size_t position = 1; position < windows_->Count(); ++position) {
        QVERIFY(page(position).isHidden());
    }
}

void ApplicationShellTest::menuItemsHaveTheirNamesCaptionsAndMnemonics() {
    const QMenuBar* const bar = test_support::Find<QMenuBar>(main(), ui::names::MainMenu);
    QVERIFY(bar != nullptr);
    QStringList names;
    QStringList texts;
    for (const QAction* const action : bar->actions()) {
        names << action->objectName();
        texts << action->text();
        // No item has a submenu: each sits directly on the bar and acts as soon as it is chosen.
        QVERIFY(action->menu() == nullptr);
    }
    QCOMPARE(names, QStringList({"N21", "N31", "N41", "N51", "N61", "N71", "N81", "N91", "N1"}));
    // The ampersand marks the digit that works with Alt, so the digit in the caption and the Alt
    // key stay one setting. The exit item has none.
    QCOMPARE(texts, QStringList({"* на &2", "* на &3", "* на &4", "* на &5", "* на &6", "* на &7",
                                 "* на &8", "* на &9", "Выход"}));
}

void ApplicationShellTest::menuItemOpensAndActivatesItsPage_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("position");
    for (int position = 0; position < 8; ++position) {
        // Position 3 gives item N51 and Form4. The last "1" is appended separately because "N%11"
        // would be read by arg() as place marker 11.
        QTest::addRow("N%d1 opens Form%d", position + 2, position + 1)
            << QStringLiteral("N%1").arg(position + 2) + "1" << position;
    }
}

void ApplicationShellTest::menuItemOpensAndActivatesItsPage() {
    QFETCH(QString, item);
    QFETCH(int, position);
    showMainActive();
    test_support::Find<QAction>(main(), item)->trigger();
    ui::TDrillPageForm& opened = page(static_cast<std::size_t>(position));
    QVERIFY(opened.isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), &opened);
    // Of the pages after the main window, the chosen one alone may be visible. For position 0 that
    // means none of them, since N21 belongs to the main window itself.
    for (std::size_t other = 1; other < windows_->Count(); ++other) {
        QCOMPARE(page(other).isVisible(), other == static_cast<std::size_t>(position));
    }
    QVERIFY(main().isVisible());
}

void ApplicationShellTest::altDigitOnTheMainWindowOpensItsPage_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("position");
    // The digit is the position plus 2, so Alt+3 goes with position 1.
    QTest::newRow("Alt+3 opens Form2") << int(Qt::Key_3) << 1;
    QTest::newRow("Alt+5 opens Form4") << int(Qt::Key_5) << 3;
    QTest::newRow("Alt+9 opens Form8") << int(Qt::Key_9) << 7;
}

void ApplicationShellTest::altDigitOnTheMainWindowOpensItsPage() {
    QFETCH(int, key);
    QFETCH(int, position);
    showMainActive();
    QTest::keyClick(&main(), static_cast<Qt::Key>(key), Qt::AltModifier);
    QTRY_COMPARE(QApplication::activeWindow(), &page(static_cast<std::size_t>(position)));
}

void ApplicationShellTest::starOn2WhileTheMainWindowIsInFrontChangesNothing() {
    showMainActive();
    QWidget* const focused = QApplication::focusWidget();
    QVERIFY(focused != nullptr);
    // A copy of the whole page state, taken before the click, so that a change to any part that
    // the comparison covers fails the test.
    const drill::TDrillPageState before = main().State();
    main().N21Click();
    QCOMPARE(QApplication::activeWindow(), &main());
    QCOMPARE(QApplication::focusWidget(), focused);
    QVERIFY(main().State() == before);
    for (std::size_t position = 1; position < windows_->Count(); ++position) {
        QVERIFY(page(position).isHidden());
    }
}

void ApplicationShellTest::closingAPageHidesItAndKeepsItsState() {
    showMainActive();
    main().N51Click();
    ui::TDrillPageForm& form4 = page(3);
    QTRY_COMPARE(QApplication::activeWindow(), &form4);
    auto* const typedInto = test_support::Find<QLineEdit>(form4, ui::names::AnswerBox(1));
    QVERIFY(typedInto != nullptr);
    typedInto->setFocus();
    QTest::keyClicks(typedInto, QStringLiteral("15"));
    test_support::Find<QPushButton>(form4, ui::names::CheckButton)->click();
    const drill::TDrillPageState checked = form4.State();
    // Proves that the check wrote a result; otherwise the comparisons below could pass on a page
    // where nothing had happened.
    QVERIFY(!checked.scoreText.empty());
    auto* const ticker = test_support::Find<QTimer>(form4, ui::names::Ticker);
    QVERIFY(ticker != nullptr);

    QVERIFY(form4.close());
    QVERIFY(form4.isHidden());
    // Closing hides the page without stopping it: the title's timer runs on while the window is
    // out of sight.
    QVERIFY(ticker->isActive());
    QVERIFY(form4.State() == checked);
    QVERIFY(main().isVisible());

    // Opening the page again must bring back the same window as it was left, with the focus in the
    // answer box and not moved to the row 1 factor box.
    main().N51Click();
    QVERIFY(form4.isVisible());
    QVERIFY(form4.State() == checked);
    QTRY_COMPARE(QApplication::activeWindow(), &form4);
    QCOMPARE(QApplication::focusWidget(), typedInto);
}

void ApplicationShellTest::showPageLeavesAMinimisedPageMinimised() {
    showMainActive();
    main().N71Click();
    ui::TDrillPageForm& form6 = page(5);
    QTRY_COMPARE(QApplication::activeWindow(), &form6);
    form6.showMinimized();
    // The main window has to be in front before the second choice, so that an unwanted activation
    // of Form6 would show as a change.
    QApplication::setActiveWindow(&main());

    main().N71Click();
    QCoreApplication::processEvents(); // lets any activation request arrive
    QVERIFY(form6.windowState() & Qt::WindowMinimized);
    // Compared once, after the events have run. A retrying check would pass at its first look and
    // miss an activation that came later.
    QCOMPARE(QApplication::activeWindow(), &main());
}

void ApplicationShellTest::backShowsTheMainWindowAndLeavesThePageOpen_data() {
    QTest::addColumn<int>("position");
    // Starts at 1, as the main window is where the button leads and not a page to come back from.
    for (int position = 1; position < 8; ++position) {
        QTest::addRow("Назад on Form%d", position + 1) << position;
    }
}

void ApplicationShellTest::backShowsTheMainWindowAndLeavesThePageOpen() {
    QFETCH(int, position);
    showMainActive();
    ui::TDrillPageForm& form = page(static_cast<std::size_t>(position));
    // Opens the page directly, so this test does not depend on the menu items.
    app::ShowPage(form);
    QTRY_COMPARE(QApplication::activeWindow(), &form);
    auto* const back = test_support::Find<QPushButton>(form, ui::names::BackButton);
    QVERIFY(back != nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    QTRY_COMPARE(QApplication::activeWindow(), &main());
    // Going back changes which window is in front; it does not close or hide the page.
    QVERIFY(form.isVisible());
}

void ApplicationShellTest::closingThePageLeavesTheLoopRunning() {
    showMainActive();
    bool stillRunning = false;
    const int code = RunLoop([&] {
        app::ShowPage(page(2));
        page(2).close();
        // The wait gives the loop time to end if closing the page had asked it to. In that case
        // this handler would not have run before exec() returned, and stillRunning would still be
        // false.
        QTimer::singleShot(50, [&] {
            stillRunning = true;
            // A failed comparison returns from this handler before close(), and then the loop ends
            // through the ten second guard with code 99.
            QCOMPARE(main().isVisible(), true);
            main().close();
        });
    });
    QVERIFY(stillRunning);
    QCOMPARE(code, 0);
}

void ApplicationShellTest::closingTheMainWindowEndsTheLoopWithCodeZero_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("Выход") << true;
    QTest::newRow("close box") << false;
}

void ApplicationShellTest::closingTheMainWindowEndsTheLoopWithCodeZero() {
    QFETCH(bool, byMenu);
    showMainActive();
    // Form2 stays open and Form8 is minimised, so the main window is not the last window left. The
    // loop must end because the main window closes, not because no windows remain.
    app::ShowPage(page(1));
    app::ShowPage(page(7));
    page(7).showMinimized();
    const int code = RunLoop([&] {
        if (byMenu) {
            main().N1Click();
        } else {
            main().close();
        }
    });
    QCOMPARE(code, 0);
    // Ending the program must also take down the open page and the minimised one, not just the
    // main window.
    for (std::size_t position = 0; position < windows_->Count(); ++position) {
        QVERIFY2(page(position).isHidden(), qPrintable(page(position).objectName()));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    return test_support::RunOnOffscreenPlatform<ApplicationShellTest>(argc, argv);
}

#include "application_shell_test.moc"
