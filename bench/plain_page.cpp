// The second yardstick of the start-up benchmark: the main page built plainly, as a Qt
// developer would write that one window in code: the same controls at the same places, with
// the same typefaces, background picture, icon and menu, all made before the event loop starts
// and shown at once. It has no other pages and no behaviour beyond its title's ticker; the
// menu's "Выход" closes it. With DRILL_STARTUP_TRACE=1 it writes a few stages of its start to
// the standard error, in the same form as the program, so the two can be read side by side.

#include <QApplication>
#include <QChar>
#include <QElapsedTimer>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

QElapsedTimer* Trace = nullptr;

void Stage(const char* what) {
    if (Trace) {
        std::fprintf(stderr, "startup-trace: %8.1f ms  %s\n", Trace->nsecsElapsed() / 1e6, what);
    }
}

// Marks the end of the handling of the window's first expose, in which Qt paints the window
// and hands the picture to the display.
class TFirstExpose : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose || !static_cast<QWindow*>(watched)->isExposed()) {
            return false;
        }
        watched->removeEventFilter(this);
        Stage("main window exposed, painting");
        watched->event(event);
        Stage("main window painted");
        return true;
    }
};

QFont Font(const char* family, int pixels, bool bold, bool italic) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QLabel* Label(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
    auto* const label = new QLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    return label;
}

QLabel* Picture(const QString& path, const QRect& place, QWidget* parent) {
    auto* const picture = new QLabel(parent);
    if (!path.isEmpty()) {
        picture->setPixmap(QPixmap(path));
    }
    picture->setScaledContents(true);
    picture->setGeometry(place);
    return picture;
}

QLineEdit* Box(const QString& text, int left, int top, int width, QWidget* parent) {
    auto* const box = new QLineEdit(text, parent);
    box->setGeometry(left, top, width, 21);
    return box;
}

QPushButton* Button(const QString& text, const QFont& font, int left, int top, int width,
                    QWidget* parent) {
    auto* const button = new QPushButton(text, parent);
    button->setFont(font);
    button->setGeometry(left, top, width, 25);
    return button;
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (const char* wanted = std::getenv("DRILL_STARTUP_TRACE");
        wanted && !std::strcmp(wanted, "1")) {
        Trace = &sinceMain;
    }
    QApplication application(argc, argv);
    Stage("application object");
    Q_INIT_RESOURCE(pictures);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon/icon32.png")));
    // The page's typefaces, by the free families of the same metrics where they are missing.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Palatino Linotype"), QStringLiteral("P052"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.setFont(Font("MS Sans Serif", 11, false, false));
    auto* const menu = window.menuBar();
    for (const char digit : {'2', '3', '4', '5', '6', '7', '8', '9'}) {
        menu->addAction(QStringLiteral("* на &") + QChar::fromLatin1(digit));
    }
    QObject::connect(menu->addAction(QStringLiteral("Выход")), &QAction::triggered, &window,
                     &QWidget::close);
    auto* const scroller = new QScrollArea(&window);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    auto* const page = new QWidget;
    page->setAutoFillBackground(true);

    // Drawn in this order, later over earlier; the boxes and buttons over everything.
    Picture(QStringLiteral(":/pictures/background1.jpg"), QRect(-8, 32, 481, 297), page);
    const QString titleText = QStringLiteral("Таблица умножения") + QString(37, QLatin1Char(' '));
    auto* const title = Label(titleText, Font("Palatino Linotype", 21, true, true), Qt::red, page);
    title->move(64, 0);
    const QColor navy(0, 0, 128);
    const QFont times = Font("MS Sans Serif", 32, true, false);
    const QFont equals = Font("MS Sans Serif", 24, true, false);
    for (int row = 0; row < 8; ++row) {
        Label(QStringLiteral("*"), times, navy, page)->setGeometry(104, 48 + 32 * row, 14, 37);
    }
    for (int row = 0; row < 8; ++row) {
        Label(QStringLiteral("="), equals, navy, page)->setGeometry(224, 48 + 32 * row, 16, 29);
    }
    Picture({}, QRect(536, 8, 209, 225), page)->hide();
    Picture({}, QRect(488, 264, 265, 169), page)->hide();
    const QFont message = Font("MS Sans Serif", 19, true, true);
    Label({}, message, Qt::red, page)->move(480, 224);
    Label({}, message, Qt::red, page)->move(408, 432);

    const char* const multiplicands[] = {"5", "3", "7", "9", "2", "4", "6", "8"};
    std::vector<QLineEdit*> factors, multiplicandBoxes, answers;
    for (int row = 0; row < 8; ++row) {
        const int top = 48 + 32 * row;
        factors.push_back(Box(QStringLiteral("2"), 8, top, 73, page));
        multiplicandBoxes.push_back(
            Box(QString::fromLatin1(multiplicands[row]), 136, top, 73, page));
        answers.push_back(Box({}, 312, top, 73, page));
    }
    const QFont buttons = Font("MS Sans Serif", 16, true, true);
    auto* const clear = Button(QStringLiteral("Очистить"), buttons, 0, 304, 97, page);
    auto* const check = Button(QStringLiteral("Проверить"), buttons, 304, 304, 107, page);
    auto* const score = Box({}, 424, 304, 41, page);

    // The eight factors, the eight multiplicands, the answers with the eighth before the
    // seventh, then Check, the score and Clear.
    std::vector<QWidget*> tabs(factors.begin(), factors.end());
    tabs.insert(tabs.end(), multiplicandBoxes.begin(), multiplicandBoxes.end());
    std::swap(answers[6], answers[7]);
    tabs.insert(tabs.end(), answers.begin(), answers.end());
    tabs.insert(tabs.end(), {check, score, clear});
    for (std::size_t stop = 1; stop < tabs.size(); ++stop) {
        QWidget::setTabOrder(tabs[stop - 1], tabs[stop]);
    }

    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, title, [title] {
        const QString text = title->text();
        title->setText(text.mid(1) + text.left(1));
    });
    ticker.start(1000);

    // Smaller than the failure picture and the line of its message below it, the page scrolls.
    page->setMinimumSize(488 + 265, 432 + 24);
    scroller->setWidget(page);
    window.setCentralWidget(scroller);
    // The designed outer rectangle is 870 × 550 at (192, 124), with Windows' frame of 8 pixels
    // at the sides and the bottom and its title bar of 22 above: the client area left is the
    // same on every system (the program's own fits its frame to the desktop's, 868 × 525 under
    // openbox, a few pixels more to paint).
    window.move(192, 124);
    window.resize(870 - 2 * 8, 550 - 8 - 22);
    factors.front()->setFocus();
    factors.front()->selectAll();
    Stage("main window built");
    if (Trace) {
        window.winId();
        window.windowHandle()->installEventFilter(new TFirstExpose(&window));
    }
    window.show();
    Stage("main window shown");
    return QApplication::exec();
}
