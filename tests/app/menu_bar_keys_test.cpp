// The main window's menu bar and the Alt key on the offscreen platform: Alt pressed and
// released alone highlights the first item, also at once after an item was chosen by its Alt
// key or by mouse; an Alt press and release sent again late, as a screen reader's bridge
// sends the keys it held back, start nothing.
//
// Live keys go in through the window, as the windowing system delivers them; the late ones
// are posted to it, as the bridge posts them.

#include "app/application_windows.h"
#include "app/show_page.h"
#include "app/unit1.h"
#include "tests/support/offscreen.h"
#include "tests/support/pages.h"
#include "ui/page/control_names.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTest>
#include <memory>

namespace {

// The page for 7, by catalogue position, and its menu item.
constexpr int PageFor7 = 5;

void PressAndRelease(QWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::sendKeyEvent(QTest::Press, &window, key, QString(), modifiers);
    QTest::sendKeyEvent(QTest::Release, &window, key, QString(), modifiers);
}

void TapAlt(QWindow& window) {
    PressAndRelease(window, Qt::Key_Alt, Qt::AltModifier);
}

} // namespace

class MenuBarKeysTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void altAloneHighlightsTheFirstItem_data();
    void altAloneHighlightsTheFirstItem();
    void altSentAgainLateStartsNothing();

private:
    ui::TDrillPageForm& main() const { return windows_->MainForm(); }
    QMenuBar& bar() const { return *main().MainMenu(); }
    QWindow& mainWindow() const { return *main().windowHandle(); }

    std::unique_ptr<app::TApplicationWindows> windows_;
};

void MenuBarKeysTest::init() {
    windows_ = std::make_unique<app::TApplicationWindows>(QStringLiteral("Project1"));
    // The page for 7 shown once and minimised: choosing it again leaves the main window in
    // front, so the Alt that follows goes to the main window at once.
    ui::TDrillPageForm& page = windows_->Page(PageFor7);
    app::ShowPage(page);
    page.setWindowState(Qt::WindowMinimized);
    app::ShowPage(main());
    if (!QTest::qWaitForWindowActive(&main())) {
        qFatal("the main window does not become active");
    }
    test_support::Box(main(), ui::names::FactorBox(1))->setFocus(Qt::TabFocusReason);
}

void MenuBarKeysTest::cleanup() {
    windows_.reset();
}

void MenuBarKeysTest::altAloneHighlightsTheFirstItem_data() {
    QTest::addColumn<QString>("before");
    QTest::newRow("on a settled window") << QString();
    QTest::newRow("at once after Alt+7") << QStringLiteral("Alt+7");
    QTest::newRow("at once after a click on «* на 7»") << QStringLiteral("click");
}

void MenuBarKeysTest::altAloneHighlightsTheFirstItem() {
    QFETCH(QString, before);
    QAction* const item7 = bar().actions().at(PageFor7);
    if (before == QStringLiteral("Alt+7")) {
        PressAndRelease(mainWindow(), Qt::Key_7, Qt::AltModifier);
    } else if (before == QStringLiteral("click")) {
        QTest::mouseClick(&bar(), Qt::LeftButton, {}, bar().actionGeometry(item7).center());
    }
    TapAlt(mainWindow());
    QCOMPARE(bar().activeAction(), bar().actions().first());
    QVERIFY(bar().hasFocus());
}

void MenuBarKeysTest::altSentAgainLateStartsNothing() {
    QWidget* const box = QApplication::focusWidget();
    QVERIFY(box != nullptr && box != &bar());
    QCoreApplication::postEvent(&mainWindow(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier));
    QCoreApplication::postEvent(&mainWindow(),
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(bar().activeAction(), nullptr);
    QCOMPARE(QApplication::focusWidget(), box);
    // A live Alt still works after them.
    TapAlt(mainWindow());
    QCOMPARE(bar().activeAction(), bar().actions().first());
}

int main(int argc, char* argv[]) {
    return test_support::RunOnOffscreenPlatform<MenuBarKeysTest>(argc, argv);
}

#include "menu_bar_keys_test.moc"
