// At a device pixel ratio of 2 a page keeps its layout in device-independent pixels and
// draws itself, pictures included, at the full device resolution.

#include "tests/support/offscreen.h"
#include "tests/support/pages.h"
#include "ui/media/pictures.h"
#include "ui/page/page_layout.h"
#include "ui/widgets/picture_box.h"

class THighDensityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { threadsAtStart_ = test_support::ThreadCount(); }

    // First, as pool threads outlive their work. Qt's style draws the frames of controls at this
    // ratio through a pool of threads, so the pictures are checked in a window of their own, with
    // opaque panes over them as on a page.
    void picturesAreGrownAndDrawnOnTheCallingThread_data() { test_support::AddPageRows(); }

    void picturesAreGrownAndDrawnOnTheCallingThread() {
        QFETCH(int, page);
        QWidget window;
        const QRect background = ui::PageLayout(page).pictures.background;
        window.resize(background.size() + QSize(16, 16));
        ui::TPictureBox box({ui::BackgroundPicturePath(page), std::nullopt}, &window);
        box.setGeometry(QRect(QPoint(8, 8), background.size()));
        for (int row = 0; row < 8; ++row) {
            auto* const pane = new QWidget(&window);
            pane->setAutoFillBackground(true);
            pane->setGeometry(40, 24 + 32 * row, 57, 21);
        }
        window.show();
        window.grab();
        QCOMPARE(box.PictureDeviceSize(), background.size() * 2);
        QCOMPARE(test_support::ThreadCount(), threadsAtStart_);
    }

    void layoutIsUnchangedAndPicturesAreDecodedForTheRatio_data() { test_support::AddPageRows(); }

    void layoutIsUnchangedAndPicturesAreDecodedForTheRatio() {
        QFETCH(int, page);
        const auto form = test_support::MakePage(page);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->devicePixelRatioF(), 2.0);
        // The same device-independent rectangles as the layout tables give at a ratio of 1.
        const ui::TPageLayout& layout = ui::PageLayout(page);
        QCOMPARE(
            test_support::Control(*form, "Edit1").geometry(),
            QRect(layout.columns.factor.left, layout.RowTop(1), layout.columns.factor.width, 21));
        QCOMPARE(
            test_support::Control(*form, "Button1").geometry(),
            QRect(layout.bottom.check.left, layout.BottomRowTop(), layout.bottom.check.width, 25));
        QCOMPARE(test_support::Control(*form, "Image1").geometry(), layout.pictures.background);
        // Offscreen there is no window manager to ask for the frame beforehand.
        QCOMPARE(form->size(), layout.window.outer.size());
        test_support::PaintEveryPicture(*form);
        const QImage shown = form->grab().toImage();
        QCOMPARE(shown.size(), form->size() * 2);
        for (const char* name : {"Image1", "Image2", "Image3"}) {
            auto& box = test_support::ControlAs<ui::TPictureBox>(*form, name);
            QCOMPARE(box.PictureDeviceSize(), box.size() * 2);
        }
    }

private:
    qsizetype threadsAtStart_ = 0;
};

int main(int argc, char** argv) {
    test_support::SelectOffscreenPlatform();
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    THighDensityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "high_density_test.moc"
