// Qt's own texts in the program's windows are Russian whatever the system's language: the
// standard menu of every box, opened by a right click and from the keyboard (the Menu key),
// the scroll bars' menu, and the names of the actions that screen readers are given.

#include "app/application_windows.h"
#include "app/unit1.h"
#include "tests/support/offscreen.h"
#include "tests/support/pages.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// Qt's standard menu of an editable box, in order, as Qt's Russian translation names it.
const QStringList RussianEditMenu = {
    QStringLiteral("&Отменить действие"), QStringLiteral("&Повторить действие"),
    QStringLiteral("&Вырезать"),          QStringLiteral("&Копировать"),
    QStringLiteral("В&ставить"),          QStringLiteral("Удалить"),
    QStringLiteral("Выделить всё"),
};

// The items of the menu, without their shortcuts ("&Копировать\tCtrl+C").
QStringList ItemTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* const action : menu.actions()) {
        if (!action->isSeparator()) {
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
        }
    }
    return texts;
}

enum class TOpening { RightClick, Keyboard };

// The items of the menu the control opens, which is closed again; empty when none opens.
QStringList OpenedMenuTexts(QWidget& control, TOpening opening) {
    QStringList texts;
    const auto readAndClose = [&texts] {
        auto* const menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu && texts.isEmpty()) {
            texts = ItemTexts(*menu);
            menu->close();
        }
    };
    // A box's menu pops up and returns; a scroll bar's runs until it is closed, so it is read
    // and closed from within.
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, readAndClose);
    closer.start(0);
    const QPoint centre = control.rect().center();
    if (opening == TOpening::RightClick) {
        // Through the window, where Qt turns the click into the request for a menu.
        QWidget& window = *control.window();
        QTest::mouseClick(window.windowHandle(), Qt::RightButton, {},
                          control.mapTo(&window, centre));
    } else {
        // What the platform sends for a menu asked for from the keyboard (the Menu key).
        QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, control.mapToGlobal(centre));
        QApplication::sendEvent(&control, &event);
    }
    readAndClose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return texts;
}

class QtTextsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyBoxsStandardMenuIsRussian_data();
    void everyBoxsStandardMenuIsRussian();
    void theScrollBarsMenusAreRussian();
    void screenReadersHearActionNamesInRussian();

private:
    std::unique_ptr<app::TApplicationWindows> windows_;
};

void QtTextsTest::init() {
    windows_ = std::make_unique<app::TApplicationWindows>(QStringLiteral("Project1"));
}

void QtTextsTest::cleanup() {
    windows_.reset();
}

void QtTextsTest::everyBoxsStandardMenuIsRussian_data() {
    test_support::AddPageRows();
}

void QtTextsTest::everyBoxsStandardMenuIsRussian() {
    QFETCH(int, page);
    QWidget& window = windows_->Page(static_cast<std::size_t>(page));
    QVERIFY(test_support::ShowActive(window));
    // Factor, multiplicand and answer boxes and the score box, each as it is at the start.
    for (const QString& name : test_support::AllBoxNames()) {
        QLineEdit& box = *test_support::Box(window, name);
        box.setFocus();
        for (const TOpening opening : {TOpening::RightClick, TOpening::Keyboard}) {
            const QStringList texts = OpenedMenuTexts(box, opening);
            QVERIFY2(
                texts == RussianEditMenu,
                qPrintable(QStringLiteral("%1, %2: %3")
                               .arg(name,
                                    opening == TOpening::RightClick ? QStringLiteral("right click")
                                                                    : QStringLiteral("keyboard"),
                                    texts.join(QStringLiteral(", ")))));
        }
    }
}

// A window smaller than its page, as on a small screen, scrolls it.
void QtTextsTest::theScrollBarsMenusAreRussian() {
    QWidget& window = windows_->Page(1);
    QVERIFY(test_support::ShowActive(window));
    window.resize(300, 200);
    auto& scroller = test_support::ControlAs<QScrollArea>(window, ui::names::Scroller);
    const struct {
        QScrollBar* bar;
        QStringList russian;
    } cases[] = {
        {scroller.horizontalScrollBar(),
         {QStringLiteral("Прокрутить сюда"), QStringLiteral("К левой границе"),
          QStringLiteral("К правой границе"), QStringLiteral("На страницу влево"),
          QStringLiteral("На страницу вправо"), QStringLiteral("Прокрутить влево"),
          QStringLiteral("Прокрутить вправо")}},
        {scroller.verticalScrollBar(),
         {QStringLiteral("Прокрутить сюда"), QStringLiteral("Вверх"), QStringLiteral("Вниз"),
          QStringLiteral("На страницу вверх"), QStringLiteral("На страницу вниз"),
          QStringLiteral("Прокрутить вверх"), QStringLiteral("Прокрутить вниз")}},
    };
    for (const auto& each : cases) {
        QTRY_VERIFY(each.bar->isVisible());
        QCOMPARE(OpenedMenuTexts(*each.bar, TOpening::RightClick), each.russian);
    }
}

void QtTextsTest::screenReadersHearActionNamesInRussian() {
    QWidget& window = windows_->MainForm();
    // Linux's bridge hands screen readers the description beside the action's fixed name.
    const struct {
        QString control;
        QString action;
        QString name;
        QString description;
    } cases[] = {
        {ui::names::CheckButton, QAccessibleActionInterface::pressAction(),
         QStringLiteral("Нажать"), QStringLiteral("Выполнить действие")},
        {ui::names::AnswerBox(1), QAccessibleActionInterface::setFocusAction(),
         QStringLiteral("УстановитьФокус"), QStringLiteral("Установить фокус")},
    };
    for (const auto& each : cases) {
        QAccessibleInterface* const accessible =
            QAccessible::queryAccessibleInterface(&test_support::Control(window, each.control));
        QVERIFY(accessible);
        QAccessibleActionInterface* const actions = accessible->actionInterface();
        QVERIFY2(actions, qPrintable(each.control));
        QVERIFY2(actions->actionNames().contains(each.action), qPrintable(each.control));
        QCOMPARE(actions->localizedActionName(each.action), each.name);
        QCOMPARE(actions->localizedActionDescription(each.action), each.description);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    return test_support::RunOnOffscreenPlatform<QtTextsTest>(argc, argv);
}

#include "qt_texts_test.moc"
