// On a real X server with a window manager, on screens smaller than the pages were designed
// for (run through tests/harness/x11_session.py with --screen, and --bottom-panel for a task bar):
// every page lies inside the work area the window manager publishes, keeps its designed size
// wherever that fits, shows its praise or encouragement and picture on the screen after a
// Check, scrolls where it had to be made smaller, and keeps what the pupil did to it.

#include "tests/support/pages.h"
#include "tests/support/x11_window_probe.h"
#include "ui/base/text_convert.h"
#include "ui/page/control_names.h"
#include "ui/page/page_layout.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <vector>

namespace {

QRect OnScreen(const QWidget& widget) {
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

// Along one axis: the designed span kept where it fits inside the work area's span, else
// moved just inside the edge it crossed, and only a span longer than the work area's cut to it.
bool PlacedAlongAxis(int designed, int designedLength, int placed, int placedLength, int work,
                     int workLength) {
    if (designedLength > workLength) {
        return placed == work && placedLength == workLength;
    }
    if (placedLength != designedLength) {
        return false;
    }
    if (designed < work) {
        return placed == work;
    }
    if (designed + designedLength > work + workLength) {
        return placed + placedLength == work + workLength;
    }
    return placed == designed;
}

void TypeRightAnswers(ui::TDrillPageForm& page, int position) {
    const drill::TDrillPageSpec& spec = drill::DrillCatalogue()[position];
    for (int row = 1; row <= static_cast<int>(drill::RowsPerPage); ++row) {
        test_support::ControlAs<QLineEdit>(page, ui::names::AnswerBox(row))
            .setText(ui::ToQString(spec.rows[static_cast<std::size_t>(row - 1)].expected));
    }
}

} // namespace

class TSmallScreenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != "xcb") {
            QFAIL("needs an X server: run through tests/harness/x11_session.py");
        }
        const std::optional<QRect> area = test_support::WorkArea();
        QVERIFY2(area, "the window manager publishes a work area");
        workArea_ = *area;
        for (int page = 0; page < 8; ++page) {
            pages_.push_back(test_support::MakePage(page));
        }
        for (auto& page : pages_) {
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        }
    }

    void everyWindowLiesInsideTheWorkArea_data() { test_support::AddPageRows(); }

    void everyWindowLiesInsideTheWorkArea() {
        QFETCH(int, page);
        const QRect designed = ui::PageLayout(page).window.outer;
        QTRY_VERIFY(test_support::FrameOnScreen(pages_[page]->winId()).isValid());
        const QRect placed = test_support::FrameOnScreen(pages_[page]->winId());
        QVERIFY2(workArea_.contains(placed), qPrintable(Describe(placed)));
        QVERIFY2(PlacedAlongAxis(designed.left(), designed.width(), placed.left(), placed.width(),
                                 workArea_.left(), workArea_.width()),
                 qPrintable(Describe(placed)));
        QVERIFY2(PlacedAlongAxis(designed.top(), designed.height(), placed.top(), placed.height(),
                                 workArea_.top(), workArea_.height()),
                 qPrintable(Describe(placed)));
        QCOMPARE(pages_[page]->frameGeometry(), placed);
    }

    void feedbackIsOnTheScreenAfterACheck_data() { test_support::AddPageRows(); }

    void feedbackIsOnTheScreenAfterACheck() {
        QFETCH(int, page);
        ui::TDrillPageForm& form = *pages_[page];
        const QRect visible =
            OnScreen(*test_support::ControlAs<QScrollArea>(form, ui::names::Scroller).viewport());
        const auto shownInFull = [&](const QString& name) {
            const QWidget& control = test_support::Control(form, name);
            const QRect shown = OnScreen(control);
            return control.isVisible() && workArea_.contains(shown) && visible.contains(shown);
        };
        form.Button1Click();
        QVERIFY(shownInFull(ui::names::FailurePicture));
        QVERIFY(shownInFull(ui::names::FailureMessage));
        TypeRightAnswers(form, page);
        form.Button1Click();
        QVERIFY(shownInFull(ui::names::SuccessPicture));
        QVERIFY(shownInFull(ui::names::SuccessMessage));
        form.Button2Click();
    }

    void aWindowMadeSmallerScrollsToAllItsContents_data() { test_support::AddPageRows(); }

    void aWindowMadeSmallerScrollsToAllItsContents() {
        QFETCH(int, page);
        ui::TDrillPageForm& form = *pages_[page];
        const QSize designed = ui::PageLayout(page).window.outer.size();
        QVERIFY2(form.frameGeometry().width() < designed.width() &&
                     form.frameGeometry().height() < designed.height(),
                 "the work area is smaller than the page both ways");
        auto& scroller = test_support::ControlAs<QScrollArea>(form, ui::names::Scroller);
        const QSize contents = test_support::Control(form, ui::names::ClientArea).size();
        const QSize visible = scroller.viewport()->size();
        QVERIFY(contents.width() > visible.width());
        QVERIFY(scroller.horizontalScrollBar()->isVisible());
        QCOMPARE(scroller.verticalScrollBar()->isVisible(), contents.height() > visible.height());
        // The far corner of the contents, the failure message's line, comes into view.
        form.Button1Click();
        QWidget& message = test_support::Control(form, ui::names::FailureMessage);
        scroller.ensureWidgetVisible(&message, 0, 0);
        QVERIFY(OnScreen(*scroller.viewport()).contains(OnScreen(message)));
        QVERIFY(scroller.horizontalScrollBar()->value() > 0);
        QCOMPARE(scroller.verticalScrollBar()->value() > 0, contents.height() > visible.height());
        form.Button2Click();
    }

    // The rule places a window when the program does; a pupil's move and resize, even one
    // that leaves part of the window off the work area, is kept when the window comes back.
    void aPupilsMoveAndResizeAreKeptWhenTheWindowIsShownAgain() {
        ui::TDrillPageForm& form = *pages_[5];
        const QRect before = test_support::FrameOnScreen(form.winId());
        const QRect wanted(workArea_.right() - 300, workArea_.bottom() - 200, before.width() - 100,
                           before.height() - 50);
        test_support::Run("wmctrl", {"-i", "-r", QString::number(form.winId()), "-e",
                                     QString("0,%1,%2,%3,%4")
                                         .arg(wanted.x())
                                         .arg(wanted.y())
                                         .arg(wanted.width())
                                         .arg(wanted.height())});
        QTRY_VERIFY(test_support::FrameOnScreen(form.winId()) != before);
        QTRY_COMPARE(form.frameGeometry(), test_support::FrameOnScreen(form.winId()));
        const QRect left = test_support::FrameOnScreen(form.winId());
        QVERIFY2(!workArea_.contains(left), qPrintable(Describe(left)));
        QVERIFY(left.size() != before.size());

        form.hide();
        QTRY_VERIFY(!form.isVisible());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(test_support::FrameOnScreen(form.winId()), left);
    }

    void cleanupTestCase() { pages_.clear(); }

private:
    QString Describe(const QRect& placed) const {
        return QString("placed at %1,%2 %3x%4 in the work area %5,%6 %7x%8")
            .arg(placed.x())
            .arg(placed.y())
            .arg(placed.width())
            .arg(placed.height())
            .arg(workArea_.x())
            .arg(workArea_.y())
            .arg(workArea_.width())
            .arg(workArea_.height());
    }

    QRect workArea_;
    std::vector<std::unique_ptr<ui::TDrillPageForm>> pages_;
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TSmallScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "small_screen_test.moc"
