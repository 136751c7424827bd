// When the page windows come into existence, on the offscreen platform: Form1 at once, the
// others one per turn of the event loop after Form1's first paint, or at once when something
// asks for one first; and what exit does to pages that were never built.

#include "app/application_windows.h"
#include "app/unit1.h"
#include "drill/catalogue.h"
#include "tests/support/offscreen.h"
#include "tests/support/pages.h"
#include "ui/page/control_names.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <vector>

namespace {

// Bounds the loops that turn the event loop by hand, so a paint that does not come is a failure
// and not a hang.
constexpr int TurnsAllowed = 50;

// IsBuilt() looks without changing anything, while Page() builds a page that does not exist yet.
// The tests therefore check IsBuilt() or the count before they call Page(); the other order would
// create the very page being asked about.
class PageBuildingTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void onlyTheMainWindowExistsAtFirst();
    void hiddenPagesWaitForTheMainWindowsFirstPaint();
    void hiddenPagesAreBuiltOnePerTurnInCatalogueOrder();
    void aPageAskedForBeforeItIsBuiltIsBuiltCompleteAndShown_data();
    void aPageAskedForBeforeItIsBuiltIsBuiltCompleteAndShown();
    void altNineAtTheFirstPaintShowsForm8AndItIsNeverBuiltAgain();
    void quittingBeforeEveryPageIsBuiltEndsWithCodeZeroAndBuildsNoMore();
    void aPageBuiltHiddenSelectsItsFirstBoxOnlyWhenShown();

private:
    app::TForm1& main() const { return windows_->MainForm(); }
    std::size_t builtCount() const;
    // Shows the main window, active, and starts the hidden pages' building; nothing has
    // been painted yet.
    void startAsTheProgramDoes();
    // Runs one turn of the event loop at a time until Form1 has been painted, and returns
    // after that turn.
    void runUntilTheFirstPaint();

    std::unique_ptr<app::TApplicationWindows> windows_;
};

void PageBuildingTest::init() {
    windows_ = std::make_unique<app::TApplicationWindows>(QStringLiteral("Project1"));
}

void PageBuildingTest::cleanup() {
    windows_.reset();
}

std::size_t PageBuildingTest::builtCount() const {
    std::size_t built = 0;
    for (std::size_t position = 0; position < windows_->Count(); ++position) {
        built += windows_->IsBuilt(position) ? 1 : 0;
    }
    return built;
}

void PageBuildingTest::startAsTheProgramDoes() {
    main().show();
    // Called before any event is handled, so the first paint cannot slip past before the building
    // is waiting for it.
    windows_->BuildHiddenPagesAfterFirstPaint();
    QApplication::setActiveWindow(&main());
}

void PageBuildingTest::runUntilTheFirstPaint() {
    // Exposure is tested before each turn, so the loop stops right after the turn that exposed the
    // window. One more turn would already build a page and upset the counts that the tests start
    // from.
    for (int turn = 0; turn < TurnsAllowed && !main().windowHandle()->isExposed(); ++turn) {
        QCoreApplication::processEvents();
    }
    QVERIFY(main().windowHandle()->isExposed());
}

void PageBuildingTest::onlyTheMainWindowExistsAtFirst() {
    QCOMPARE(windows_->Count(), drill::PageCount);
    QVERIFY(windows_->IsBuilt(0));
    QCOMPARE(builtCount(), std::size_t{1});
    QVERIFY(main().isHidden());
}

void PageBuildingTest::hiddenPagesWaitForTheMainWindowsFirstPaint() {
    // Turns of the loop alone build nothing while the main window has not been painted.
    windows_->BuildHiddenPagesAfterFirstPaint();
    // The main window is still hidden here, so the building has been asked for but its starting
    // signal cannot come.
    for (int turn = 0; turn < TurnsAllowed; ++turn) {
        QCoreApplication::processEvents();
    }
    QCOMPARE(builtCount(), std::size_t{1});

    main().show();
    QTRY_COMPARE(builtCount(), drill::PageCount);
}

void PageBuildingTest::hiddenPagesAreBuiltOnePerTurnInCatalogueOrder() {
    startAsTheProgramDoes();
    runUntilTheFirstPaint();
    QCOMPARE(builtCount(), std::size_t{1});
    // One call to processEvents() is one turn and must add exactly one page. After the first turn
    // the count is 2 and the new page is Form2 at position 1; after the seventh it is 8, with
    // Form8 at position 7.
    for (std::size_t expected = 2; expected <= drill::PageCount; ++expected) {
        QCoreApplication::processEvents();
        QCOMPARE(builtCount(), expected);
        QVERIFY(windows_->IsBuilt(expected - 1));
    }
    for (std::size_t position = 1; position < windows_->Count(); ++position) {
        ui::TDrillPageForm& page = windows_->Page(position);
        QVERIFY2(page.isHidden(), qPrintable(page.objectName()));
        // A page built in the background is complete: its title timer runs before the page is
        // first shown.
        QVERIFY(test_support::Find<QTimer>(page, ui::names::Ticker)->isActive());
    }
}

void PageBuildingTest::aPageAskedForBeforeItIsBuiltIsBuiltCompleteAndShown_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("key");
    // A key of 0 means the page is asked for through its menu item instead of an Alt key.
    QTest::newRow("«* на 3» builds Form2") << 1 << 0;
    QTest::newRow("«* на 9» builds Form8") << 7 << 0;
    QTest::newRow("Alt+5 builds Form4") << 3 << int(Qt::Key_5);
    QTest::newRow("Alt+9 builds Form8") << 7 << int(Qt::Key_9);
}

void PageBuildingTest::aPageAskedForBeforeItIsBuiltIsBuiltCompleteAndShown() {
    QFETCH(int, position);
    QFETCH(int, key);
    const auto asked = static_cast<std::size_t>(position);
    main().show();
    QApplication::setActiveWindow(&main());
    QVERIFY(QTest::qWaitForWindowActive(&main()));
    // The wait above ran the event loop, but BuildHiddenPagesAfterFirstPaint() was not called in
    // this test, so the page can come only from the request below.
    QVERIFY(!windows_->IsBuilt(asked));

    if (key != 0) {
        QTest::keyClick(&main(), static_cast<Qt::Key>(key), Qt::AltModifier);
    } else {
        // Position 1 gives N31 and position 7 gives N91.
        test_support::Find<QAction>(main(), QStringLiteral("N%1").arg(position + 2) + "1")
            ->trigger();
    }
    QVERIFY(windows_->IsBuilt(asked));
    // The main window and the page asked for: reaching Form8 must not build the pages that come
    // before it in the catalogue.
    QCOMPARE(builtCount(), std::size_t{2});
    ui::TDrillPageForm& page = windows_->Page(asked);
    QVERIFY(page.isVisible());
    // Checked with no turn of the loop in between, so the page must have all its boxes as soon as
    // the request returns.
    QCOMPARE(page.findChildren<QLineEdit*>().size(), qsizetype{25});
    QVERIFY(test_support::Find<QTimer>(page, ui::names::Ticker)->isActive());
    QTRY_COMPARE(QApplication::activeWindow(), &page);
    QCOMPARE(QApplication::focusWidget(),
             test_support::Find<QLineEdit>(page, ui::names::FactorBox(1)));
}

void PageBuildingTest::altNineAtTheFirstPaintShowsForm8AndItIsNeverBuiltAgain() {
    startAsTheProgramDoes();
    runUntilTheFirstPaint();
    QCOMPARE(builtCount(), std::size_t{1});
    QTest::keyClick(&main(), Qt::Key_9, Qt::AltModifier);
    QVERIFY(windows_->IsBuilt(7));
    // A QPointer turns null when its object is destroyed, so a Form8 that was deleted and built
    // again is noticed even if the new one had the same address.
    const QPointer<ui::TDrillPageForm> form8 = &windows_->Page(7);
    QVERIFY(form8->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), form8.data());

    // Lets the background building run to its end, past the position that is already taken.
    QTRY_COMPARE(builtCount(), drill::PageCount);
    QVERIFY(form8);
    QCOMPARE(&windows_->Page(7), form8.data());
    QVERIFY(form8->isVisible());
    // The pages built in the background stay hidden although one page was opened by hand.
    for (std::size_t position = 1; position < 7; ++position) {
        QVERIFY(windows_->Page(position).isHidden());
    }
}

void PageBuildingTest::quittingBeforeEveryPageIsBuiltEndsWithCodeZeroAndBuildsNoMore() {
    startAsTheProgramDoes();
    runUntilTheFirstPaint();
    // One turn builds Form2, so the program quits with the building begun but not finished.
    QCoreApplication::processEvents();
    QVERIFY(windows_->IsBuilt(1));
    QVERIFY(!windows_->IsBuilt(7));

    QTimer::singleShot(0, [this] { main().N1Click(); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
    // Read after the loop has ended, because further pages may be built before the exit click is
    // handled; the exact number is not fixed, just that it is below the full count.
    const std::size_t builtAtExit = builtCount();
    QVERIFY(builtAtExit < drill::PageCount);
    // Building that was still waiting after the exit would show up in these turns.
    for (int turn = 0; turn < TurnsAllowed; ++turn) {
        QCoreApplication::processEvents();
    }
    QCOMPARE(builtCount(), builtAtExit);

    QStringList destroyed;
    QStringList expected;
    // Counts down without taking the unsigned index below zero: with 3 pages built it visits 2, 1
    // and 0. That is the reverse of the building order and so the expected order of destruction.
    for (std::size_t position = builtAtExit; position-- > 0;) {
        // Must come before Page(), which would otherwise build a missing page and hide the
        // failure.
        QVERIFY(windows_->IsBuilt(position));
        ui::TDrillPageForm& page = windows_->Page(position);
        QVERIFY(page.isHidden());
        const QString name = page.objectName();
        expected << name;
        connect(&page, &QObject::destroyed, [&destroyed, name] { destroyed << name; });
    }
    windows_.reset();
    QCOMPARE(destroyed, expected);
}

// A selection made in a hidden window is announced by screen readers; the main window is on
// the screen while the other pages are built.
void PageBuildingTest::aPageBuiltHiddenSelectsItsFirstBoxOnlyWhenShown() {
    // Asking for the page builds it but does not show it.
    ui::TDrillPageForm& form4 = windows_->Page(3);
    auto* const factor = test_support::Find<QLineEdit>(form4, ui::names::FactorBox(1));
    QVERIFY(factor != nullptr);
    QVERIFY(!factor->hasSelectedText());
    // Showing the page makes the selection: the "5" in the row 1 factor box, as position 3 is the
    // page for 5.
    form4.show();
    QCOMPARE(factor->selectedText(), QStringLiteral("5"));
}

} // namespace

int main(int argc, char* argv[]) {
    return test_support::RunOnOffscreenPlatform<PageBuildingTest>(argc, argv);
}

#include "page_building_test.moc"
