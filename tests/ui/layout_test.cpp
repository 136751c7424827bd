// Every control of every page lands where the page design's tables put it. The expectations
// are the tables as printed in the design, written out again here on purpose rather than
// read from the layout data under test.

#include "tests/support/designed_windows.h"
#include "tests/support/offscreen.h"
#include "tests/support/pages.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <optional>

namespace {

// The horizontal extent of a control. Its top comes from the row and its height from the kind of
// control, so neither is repeated in the tables.
struct TSpan {
    int left, width;
};

// One page's measurements, in the coordinates of the client area. The tables fill it by position,
// and several neighbours have the same type, so two swapped entries, such as those of check and
// score, would still compile.
struct TPageTable {
    // The top of row 1; row n lies 32 * (n - 1) pixels further down.
    int row1Top;
    TSpan factor;
    int timesLeft;
    TSpan multiplicand;
    int equalsLeft;
    TSpan answer;
    int bottomTop;
    TSpan clear;
    // Empty on the first page, which has no Back button.
    std::optional<TSpan> back;
    TSpan check;
    TSpan score;
    // Each is left, top, width and height. The left can be negative: the background of Form1
    // starts at -8, beyond the edge of the client area.
    QRect background, success, failure;
    QPoint successLabel, failureLabel, title;
};

// Indexed by the page number from 0, so Tables[3] belongs to Form4.
const TPageTable Tables[8] = {
    {48,
     {8, 73},
     104,
     {136, 73},
     224,
     {312, 73},
     304,
     {0, 97},
     std::nullopt,
     {304, 107},
     {424, 41},
     {-8, 32, 481, 297},
     {536, 8, 209, 225},
     {488, 264, 265, 169},
     {480, 224},
     {408, 432},
     {64, 0}},
    {64,
     {48, 81},
     184,
     {280, 81},
     376,
     {408, 41},
     320,
     {0, 97},
     TSpan{112, 75},
     {320, 105},
     {432, 33},
     {0, 48, 465, 297},
     {512, 16, 209, 209},
     {480, 264, 257, 153},
     {496, 232},
     {456, 424},
     {64, 16}},
    {64,
     {24, 73},
     152,
     {312, 65},
     400,
     {432, 41},
     320,
     {0, 97},
     TSpan{120, 75},
     {320, 105},
     {448, 33},
     {0, 48, 481, 297},
     {512, 16, 209, 225},
     {496, 280, 297, 169},
     {496, 248},
     {480, 456},
     {56, 16}},
    {56,
     {32, 65},
     176,
     {272, 65},
     376,
     {416, 49},
     312,
     {0, 97},
     TSpan{112, 75},
     {304, 105},
     {432, 41},
     {0, 40, 473, 297},
     {512, 16, 217, 225},
     {488, 280, 273, 161},
     {496, 248},
     {472, 448},
     {56, 8}},
    {56,
     {24, 65},
     136,
     {200, 65},
     336,
     {408, 41},
     320,
     {0, 97},
     TSpan{112, 75},
     {328, 105},
     {448, 49},
     {0, 40, 497, 305},
     {536, 16, 209, 217},
     {512, 272, 257, 145},
     {520, 240},
     {504, 424},
     {56, 8}},
    {64,
     {16, 57},
     160,
     {240, 57},
     328,
     {376, 41},
     320,
     {0, 97},
     TSpan{120, 75},
     {304, 105},
     {424, 33},
     {0, 48, 457, 297},
     {488, 8, 209, 217},
     {472, 256, 257, 153},
     {480, 232},
     {456, 416},
     {56, 16}},
    {56,
     {24, 57},
     160,
     {240, 57},
     336,
     {392, 41},
     328,
     {0, 97},
     TSpan{112, 75},
     {336, 105},
     {456, 33},
     {-8, 40, 497, 313},
     {512, 16, 233, 241},
     {504, 288, 273, 153},
     {504, 264},
     {496, 448},
     {72, 8}},
    {64,
     {24, 57},
     160,
     {248, 57},
     352,
     {408, 41},
     336,
     {0, 97},
     TSpan{112, 75},
     {312, 113},
     {440, 33},
     {0, 48, 473, 313},
     {504, 8, 241, 249},
     {488, 288, 313, 177},
     {488, 264},
     {480, 472},
     {64, 16}},
};

// A label's box: its top-left corner and line height are fixed, its width follows its text.
struct TExpectedBox {
    // When the width follows the text, the rectangle's own width is 0 and is not compared.
    QRect rect;
    bool widthFollowsText;
};

// Adds one data row with a name like "Form2 Edit9 (multiplicand 1)". The values must be streamed
// in the order in which controlGeometry_data declares its columns.
void AddRow(int page, const QString& control, const QString& role, TExpectedBox box) {
    QTest::addRow("%s %s (%s)", qPrintable(test_support::PageName(page)), qPrintable(control),
                  qPrintable(role))
        << page << control << box.rect << box.widthFollowsText;
}

QRect Box(TSpan span, int top, int height) {
    return {span.left, top, span.width, height};
}

TExpectedBox Fixed(QRect rect) {
    return {rect, false};
}

// A rectangle of width 0 still gives its corner and its height, which are the parts compared for a
// label.
TExpectedBox LabelAt(QPoint topLeft, int lineHeight) {
    return {QRect(topLeft, QSize(0, lineHeight)), true};
}

} // namespace

class TLayoutTest : public QObject {
    Q_OBJECT

private slots:
    // Gives every control a row of its own, so one misplaced control fails alone and by name. A
    // page has 6 rows for pictures and single labels, 40 for the eight exercise rows and 4 for the
    // bottom line, or 3 on the first page: 49 + 7 * 50 = 399 in all.
    void controlGeometry_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<bool>("widthFollowsText");
        for (int page = 0; page < 8; ++page) {
            const TPageTable& t = Tables[page];
            AddRow(page, "Image1", "background", Fixed(t.background));
            AddRow(page, "Image2", "success picture", Fixed(t.success));
            AddRow(page, "Image3", "failure picture", Fixed(t.failure));
            AddRow(page, "Label1", "title", LabelAt(t.title, 28));
            AddRow(page, "Label18", "success message", LabelAt(t.successLabel, 24));
            AddRow(page, "Label19", "failure message", LabelAt(t.failureLabel, 24));
            for (int row = 1; row <= 8; ++row) {
                // On Form1 row 1 is at 48 and row 8 at 48 + 32 * 7 = 272.
                const int top = t.row1Top + 32 * (row - 1);
                const QString r = QString::number(row);
                AddRow(page, QString("Edit%1").arg(row), "factor " + r,
                       Fixed(Box(t.factor, top, 21)));
                // The labels are numbered in one run: 1 is the title, 2 to 9 are the times signs,
                // 10 to 17 the equals signs, and 18 and 19 the messages.
                AddRow(page, QString("Label%1").arg(1 + row), "times sign " + r,
                       LabelAt({t.timesLeft, top}, 37));
                AddRow(page, QString("Edit%1").arg(8 + row), "multiplicand " + r,
                       Fixed(Box(t.multiplicand, top, 21)));
                AddRow(page, QString("Label%1").arg(9 + row), "equals sign " + r,
                       LabelAt({t.equalsLeft, top}, 29));
                AddRow(page, QString("Edit%1").arg(16 + row), "answer " + r,
                       Fixed(Box(t.answer, top, 21)));
            }
            AddRow(page, "Button2", "Clear", Fixed(Box(t.clear, t.bottomTop, 25)));
            if (t.back) {
                AddRow(page, "Button3", "Back", Fixed(Box(*t.back, t.bottomTop, 25)));
            }
            AddRow(page, "Button1", "Check", Fixed(Box(t.check, t.bottomTop, 25)));
            // The score box stands on the same line as the buttons but has the height of an edit
            // box, 21 and not 25.
            AddRow(page, "Edit25", "score", Fixed(Box(t.score, t.bottomTop, 21)));
        }
    }

    void controlGeometry() {
        QFETCH(int, page);
        QFETCH(QString, control);
        QFETCH(QRect, expected);
        QFETCH(bool, widthFollowsText);
        const auto form = test_support::MakePage(page);
        const QWidget& widget = test_support::Control(*form, control);
        // geometry() and pos() are relative to the parent, so the tables' coordinates only hold if
        // the control sits directly in the client area.
        QCOMPARE(widget.parentWidget()->objectName(), QString("ClientArea"));
        if (!widthFollowsText) {
            QCOMPARE(widget.geometry(), expected);
            return;
        }
        QCOMPARE(widget.pos(), expected.topLeft());
        QCOMPARE(widget.height(), expected.height());
        // Only the rows made by LabelAt get this far, and they all name labels, so the cast needs
        // no check.
        const auto& label = static_cast<const QLabel&>(widget);
        // The exact width depends on the font, so it is only tied to the text: a label with text
        // has some width, and an empty one has none.
        QCOMPARE(widget.width() > 0, !label.text().isEmpty());
    }

    void signsJoinIntoAStripAndEqualsKeepGaps_data() { test_support::AddPageRows(); }

    // Checks the seven pairs of neighbouring rows. A times sign is 37 high in rows 32 apart, so it
    // reaches 5 pixels into the next one; an equals sign is 29 high, which leaves 32 - 29 = 3
    // free.
    void signsJoinIntoAStripAndEqualsKeepGaps() {
        QFETCH(int, page);
        const auto form = test_support::MakePage(page);
        for (int row = 1; row < 8; ++row) {
            const QRect times =
                test_support::Control(*form, QString("Label%1").arg(1 + row)).geometry();
            const QRect nextTimes =
                test_support::Control(*form, QString("Label%1").arg(2 + row)).geometry();
            // QRect::bottom() is the last line inside the rectangle, hence the + 1. On Form1 the
            // first sign covers 48 to 84, and 85 is past 80, where the next one starts.
            QVERIFY2(times.bottom() + 1 >= nextTimes.top(), "a gap between two \"*\" boxes");
            const QRect equals =
                test_support::Control(*form, QString("Label%1").arg(9 + row)).geometry();
            const QRect nextEquals =
                test_support::Control(*form, QString("Label%1").arg(10 + row)).geometry();
            // On Form1 the first equals sign covers 48 to 76 and the next starts at 80, so 80 - 77
            // gives 3.
            QCOMPARE(nextEquals.top() - (equals.bottom() + 1), 3);
        }
    }

    // The times and equals signs chosen here lie over the background picture, where a label that
    // was not opaque would let it show through.
    void labelsAreOpaqueInTheirColours_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("Form1 title") << 0 << "Label1" << QColor(255, 0, 0);
        QTest::newRow("Form1 row 1 times sign over the picture")
            << 0 << "Label2" << QColor(0, 0, 128);
        QTest::newRow("Form7 row 8 equals sign over the picture")
            << 6 << "Label17" << QColor(0, 0, 128);
        QTest::newRow("Form3 failure message") << 2 << "Label19" << QColor(255, 0, 0);
    }

    void labelsAreOpaqueInTheirColours() {
        QFETCH(int, page);
        QFETCH(QString, label);
        QFETCH(QColor, colour);
        const auto form = test_support::MakePage(page);
        QVERIFY(test_support::ShowActive(*form));
        // Checks the unanswered page, which gives the failure message the text that its row looks
        // for.
        form->Button1Click();
        const QWidget& widget = test_support::Control(*form, label);
        // The palette only says which colour is meant; the pixels below show what was drawn.
        QCOMPARE(widget.palette().color(QPalette::WindowText), colour);
        // Drawn as the pupil sees it, picture behind and all: the box's corner is face colour.
        const QImage shown =
            form->grab(QRect(widget.mapTo(form.get(), QPoint(0, 0)), widget.size())).toImage();
        const QColor face = form->palette().color(QPalette::Window);
        // Two opposite corners are read, bottom left and top right. If the label did not fill its
        // box, the picture would show there instead of the face colour.
        QCOMPARE(shown.pixelColor(0, shown.height() - 1), face);
        QCOMPARE(shown.pixelColor(shown.width() - 1, 0), face);
        bool textInColour = false;
        // One pixel of exactly the text colour is enough, and the search stops there. Smoothed
        // edges of the letters blend with the background, so most of the pixels need not match.
        for (int y = 0; y < shown.height() && !textInColour; ++y) {
            for (int x = 0; x < shown.width() && !textInColour; ++x) {
                textInColour = shown.pixelColor(x, y) == colour;
            }
        }
        QVERIFY(textInColour);
    }

    void messagesFitTheirPageWithoutScrolling_data() { test_support::AddPageRows(); }

    // The page is checked once unanswered and once with every answer right, so it has gone through
    // both results before the labels and the scroll bars are looked at.
    void messagesFitTheirPageWithoutScrolling() {
        QFETCH(int, page);
        const auto form = test_support::MakePage(page);
        QVERIFY(test_support::ShowActive(*form));
        form->Button1Click();
        for (int row = 1; row <= 8; ++row) {
            test_support::ControlAs<QLineEdit>(*form, QString("Edit%1").arg(16 + row))
                .setText(QString::fromStdU32String(
                    std::u32string(drill::DrillCatalogue()[page].rows[row - 1].expected)));
        }
        form->Button1Click();
        // Even inside a frame as thick as the page design's, 4 pixels each side.
        const int room = test_support::DesignedOuterRectangle(page).width() - 8;
        for (const char* message : {"Label18", "Label19"}) {
            const QWidget& label = test_support::Control(*form, message);
            // right() is the last column inside the label, so it must be less than the room: with
            // 700 pixels of room, column 699 is the last that fits.
            QVERIFY2(label.geometry().right() < room, message);
            QCOMPARE(label.height(), 24);
        }
        auto& scroller = test_support::ControlAs<QScrollArea>(*form, "ScrollBox1");
        QVERIFY(!scroller.horizontalScrollBar()->isVisible());
        QVERIFY(!scroller.verticalScrollBar()->isVisible());
    }

    void windowOuterGeometryAndTitle_data() { test_support::AddPageRows(); }

    // Reads the geometry before the page is shown, so the size and place must be set while it is
    // being made. Showing it is left to the caller.
    void windowOuterGeometryAndTitle() {
        QFETCH(int, page);
        const auto form = test_support::MakePage(page);
        QCOMPARE(form->objectName(), test_support::PageName(page));
        QCOMPARE(form->windowTitle(), test_support::PageName(page));
        QVERIFY(!form->isVisible());
        // The offscreen platform draws no frame, so the outer and the client rectangle agree.
        QCOMPARE(form->frameGeometry(), test_support::DesignedOuterRectangle(page));
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags.testFlag(Qt::Window));
        // This flag would ask Windows for a border that cannot be dragged, and the page has to
        // stay resizable.
        QVERIFY(!flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
        QCOMPARE(form->findChild<QWidget*>("Button3") != nullptr, page != 0);
    }

    void mainPageClientAreaStartsBelowItsMenuBar() {
        const auto main = test_support::MakePage(0);
        QMenuBar* const menu = main->MainMenu();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QString("MainMenu1"));
        QVERIFY(menu->actions().isEmpty());
        // The bar comes without entries. One is added before the page is shown, so that the bar
        // has a height and the client area is really pushed down by it; the check for more than 10
        // pixels makes sure of that.
        menu->addAction("* на 2");
        QVERIFY(test_support::ShowActive(*main));
        const QWidget& client = test_support::Control(*main, "ClientArea");
        QVERIFY(menu->height() > 10);
        QCOMPARE(menu->geometry().top(), 0);
        QCOMPARE(client.mapTo(main.get(), QPoint(0, 0)), QPoint(0, menu->geometry().bottom() + 1));
        // 8 and 48 are the left edge and the top of the first factor box in Tables[0], here moved
        // down by the height of the menu bar.
        QCOMPARE(test_support::Control(*main, "Edit1").mapTo(main.get(), QPoint(0, 0)),
                 QPoint(8, menu->geometry().bottom() + 1 + 48));
    }

    void otherPagesHaveNoMenuAndTheirClientAreaAtTheTop() {
        for (int page = 1; page < 8; ++page) {
            const auto form = test_support::MakePage(page);
            QVERIFY(test_support::ShowActive(*form));
            QVERIFY(!form->MainMenu());
            // The accessor could return null while a menu bar still existed, so the page's
            // children are searched as well.
            QVERIFY(!form->findChild<QMenuBar*>());
            QCOMPARE(test_support::Control(*form, "ClientArea").mapTo(form.get(), QPoint(0, 0)),
                     QPoint(0, 0));
        }
    }

    // Button1 is compared in the coordinates of the client area. Scrolling moves that area as a
    // whole, so the button's own geometry must stay the same at each window size.
    void smallerWindowScrollsAndControlsKeepTheirPlaces() {
        const auto form = test_support::MakePage(3);
        QVERIFY(test_support::ShowActive(*form));
        auto& scroller = test_support::ControlAs<QScrollArea>(*form, "ScrollBox1");
        QVERIFY(!scroller.horizontalScrollBar()->isVisible());
        const QRect before = test_support::Control(*form, "Button1").geometry();
        form->resize(300, 200);
        // The scroll bars follow a resize only once its events are handled, so the test waits for
        // the first one; the other can then be checked directly.
        QTRY_VERIFY(scroller.horizontalScrollBar()->isVisible());
        QVERIFY(scroller.verticalScrollBar()->isVisible());
        QCOMPARE(test_support::Control(*form, "Button1").geometry(), before);
        // Now the window is larger than the content, which must neither stretch nor be centred:
        // the button and the background keep their places from the tables.
        form->resize(1200, 800);
        QTRY_VERIFY(!scroller.horizontalScrollBar()->isVisible());
        QCOMPARE(test_support::Control(*form, "Button1").geometry(), before);
        QCOMPARE(test_support::Control(*form, "Image1").geometry(), Tables[3].background);
    }
};

int main(int argc, char* argv[]) {
    return test_support::RunOnOffscreenPlatform<TLayoutTest>(argc, argv);
}
#include "layout_test.moc"
