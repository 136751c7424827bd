// The page's own coloured texts (the red title and messages, the navy "*" and "=" signs) read
// on the theme's face, measured from the screen: the pixels the X server holds for each label,
// its text against its box, by WCAG's contrast. Run on a real X server (through
// tests/harness/x11_session.py) with the desktop's theme chosen by the environment, once per
// theme. DRILL_EXPECTED_FACE ("r,g,b") is the face the theme must have given, so a theme that
// did not take effect fails rather than passing on Qt's own colours. With
// DRILL_SWITCH_TO_DARK=1 the colours change to dark ones while the pages are open, and every
// page, hidden ones included, must follow them and keep its answers.

#include "tests/support/pages.h"
#include "ui/widgets/readable_colour.h"

#include <QImage>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

using ui::TRgb;

constexpr TRgb Red{255, 0, 0};
constexpr TRgb Navy{0, 0, 128};

TRgb ToRgb(QRgb pixel) {
    return {qRed(pixel), qGreen(pixel), qBlue(pixel)};
}

QString Describe(TRgb colour) {
    return QStringLiteral("(%1,%2,%3)").arg(colour.red).arg(colour.green).arg(colour.blue);
}

struct TMeasured {
    TRgb box;  // the colour most of the label's pixels have
    TRgb text; // the pixel that stands out from it the most: the inside of a stroke
    double contrast;
};

// The label's pixels as the X server has them on the screen.
TMeasured MeasureOnScreen(const QLabel& label) {
    const QPoint topLeft = label.mapToGlobal(QPoint(0, 0));
    const QImage shot = label.screen()
                            ->grabWindow(0, topLeft.x(), topLeft.y(), label.width(), label.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            ++counts[shot.pixel(x, y) & RGB_MASK];
        }
    }
    QRgb box = 0;
    int most = -1;
    for (const auto& [pixel, count] : counts) {
        if (count > most) {
            box = pixel;
            most = count;
        }
    }
    TMeasured measured{ToRgb(box), ToRgb(box), 1.0};
    for (const auto& [pixel, count] : counts) {
        const double contrast = ui::ContrastRatio(ToRgb(pixel), measured.box);
        if (contrast > measured.contrast) {
            measured.text = ToRgb(pixel);
            measured.contrast = contrast;
        }
    }
    return measured;
}

QStringList ColouredLabels() {
    QStringList names{ui::names::Title, ui::names::SuccessMessage, ui::names::FailureMessage};
    for (int row = 1; row <= test_support::Rows; ++row) {
        names << ui::names::TimesSign(row) << ui::names::EqualsSign(row);
    }
    return names;
}

TRgb DesignedColour(const QString& label) {
    const bool red = label == ui::names::Title || label == ui::names::SuccessMessage ||
                     label == ui::names::FailureMessage;
    return red ? Red : Navy;
}

// Every shown coloured label of the page reaches large text's contrast on its box; it has
// the designed colour wherever that reaches it, and the designed hue otherwise.
QStringList Unreadable(QWidget& page, const QString& pageName) {
    // What was just changed reaches the X server before its pixels are read.
    page.repaint();
    QStringList faults;
    for (const QString& name : ColouredLabels()) {
        const QLabel& label = *test_support::Label(page, name);
        if (!label.isVisible() || label.text().trimmed().isEmpty()) {
            continue;
        }
        const TMeasured seen = MeasureOnScreen(label);
        const TRgb designed = DesignedColour(name);
        const QString where = QStringLiteral("%1 %2 «%6» %7x%8: %3 on %4, %5:1")
                                  .arg(pageName, name, Describe(seen.text), Describe(seen.box))
                                  .arg(seen.contrast, 0, 'f', 2)
                                  .arg(label.text())
                                  .arg(label.width())
                                  .arg(label.height());
        if (seen.contrast < ui::LargeTextContrast) {
            faults << where + QStringLiteral(", below 3:1");
        } else if (ui::ContrastRatio(designed, seen.box) >= ui::LargeTextContrast) {
            // A stroke's inside may fall a few levels short of its colour, never more.
            const auto near = [](int a, int b) {
                return std::abs(a - b) <= 8;
            };
            if (!near(seen.text.red, designed.red) || !near(seen.text.green, designed.green) ||
                !near(seen.text.blue, designed.blue)) {
                faults << where + QStringLiteral(", not the designed ") + Describe(designed);
            }
        } else {
            const QColor shown(seen.text.red, seen.text.green, seen.text.blue);
            const QColor wanted(designed.red, designed.green, designed.blue);
            if (std::abs(shown.hslHueF() - wanted.hslHueF()) > 2.0 / 360) {
                faults << where + QStringLiteral(", not the hue of ") + Describe(designed);
            }
        }
    }
    return faults;
}

void TypeInto(QLineEdit& box, const QString& text) {
    box.setFocus();
    box.selectAll();
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(&box, &press);
        QApplication::sendEvent(&box, &release);
    }
}

// What the pupil has done on a page: every box's text and which pictures and messages show.
QStringList PageState(const QWidget& page) {
    QStringList state;
    for (const QString& name : test_support::AllBoxNames()) {
        state << name + '=' + test_support::Box(page, name)->text();
    }
    for (const QString& name : {ui::names::SuccessPicture, ui::names::FailurePicture,
                                ui::names::SuccessMessage, ui::names::FailureMessage}) {
        const QWidget& control = test_support::Control(page, name);
        state << name + (control.isVisibleTo(&page) ? QStringLiteral(" shown") : QString());
    }
    state << test_support::Label(page, ui::names::FailureMessage)->text()
          << test_support::Label(page, ui::names::SuccessMessage)->text();
    return state;
}

} // namespace

class TThemeContrastTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != "xcb") {
            QFAIL("needs an X server: run through tests/harness/x11_session.py");
        }
        for (int page = 0; page < test_support::Pages; ++page) {
            pages_.push_back(test_support::MakePage(page));
        }
    }

    void theThemesFaceIsThere() {
        const QStringList expected = qEnvironmentVariable("DRILL_EXPECTED_FACE").split(',');
        QCOMPARE(expected.size(), 3);
        const TRgb face{expected[0].toInt(), expected[1].toInt(), expected[2].toInt()};
        auto& main = *pages_[0];
        QVERIFY(test_support::ShowActive(main));
        const TMeasured seen = MeasureOnScreen(*test_support::Label(main, ui::names::TimesSign(1)));
        QVERIFY2(
            seen.box == face,
            qPrintable(
                QStringLiteral("the face is %1, not %2").arg(Describe(seen.box), Describe(face))));
    }

    // Both messages: a Check of an empty page fails, one of a complete page succeeds.
    void everyColouredTextReadsOnItsBox_data() { test_support::AddPageRows(); }

    void everyColouredTextReadsOnItsBox() {
        QFETCH(int, page);
        auto& window = *pages_[page];
        QVERIFY(test_support::ShowActive(window));
        test_support::Button(window, ui::names::CheckButton)->click();
        QStringList faults = Unreadable(window, test_support::PageName(page));
        const auto& spec = drill::DrillCatalogue()[static_cast<std::size_t>(page)];
        for (int row = 1; row <= test_support::Rows; ++row) {
            TypeInto(*test_support::Box(window, ui::names::AnswerBox(row)),
                     test_support::Expected(spec, row));
        }
        test_support::Button(window, ui::names::CheckButton)->click();
        faults << Unreadable(window, test_support::PageName(page));
        test_support::Button(window, ui::names::ClearButton)->click();
        if (page != 0) {
            window.hide();
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // The pupil has worked on every page, and closed all but the main one, when the theme
    // changes; each page then shows the new colours and everything the pupil left on it.
    void aThemeChangedWhileRunningReachesEveryPage() {
        if (!qEnvironmentVariableIsSet("DRILL_SWITCH_TO_DARK")) {
            QSKIP("the colours are changed only where DRILL_SWITCH_TO_DARK is set");
        }
        std::vector<QStringList> before;
        for (int page = 0; page < test_support::Pages; ++page) {
            auto& window = *pages_[page];
            QVERIFY(test_support::ShowActive(window));
            const auto& spec = drill::DrillCatalogue()[static_cast<std::size_t>(page)];
            TypeInto(*test_support::Box(window, ui::names::AnswerBox(1)),
                     test_support::Expected(spec, 1));
            TypeInto(*test_support::Box(window, ui::names::AnswerBox(2)), QStringLiteral("1"));
            if (page % 2 == 0) {
                test_support::Button(window, ui::names::CheckButton)->click();
            }
            before.push_back(PageState(window));
            if (page != 0) {
                window.hide();
            }
        }
        // Qt 6.4's GTK and KDE themes read their colours once, so a desktop's theme changed
        // later reaches a widget only once Qt gives the application new colours, as later Qts
        // do on a theme change; each widget, shown or hidden, is then told its palette changed.
        const QPalette dark(QColor(49, 54, 59), QColor(50, 50, 50));
        QApplication::setPalette(dark);
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(50, 50, 50));

        QStringList faults;
        for (int page = 0; page < test_support::Pages; ++page) {
            auto& window = *pages_[page];
            QCOMPARE(PageState(window), before[static_cast<std::size_t>(page)]);
            QVERIFY(test_support::ShowActive(window));
            faults << Unreadable(window, test_support::PageName(page));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    void cleanupTestCase() { pages_.clear(); }

private:
    std::vector<std::unique_ptr<ui::TDrillPageForm>> pages_;
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TThemeContrastTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "theme_contrast_test.moc"
