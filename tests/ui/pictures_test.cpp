// The page pictures: each decoded once, at the size its box shows it, never again on repaint,
// hide or show; stretched to fill its box exactly; the feedback pictures shown by the flags.

#include "tests/support/offscreen.h"
#include "tests/support/pages.h"
#include "ui/media/picture_scaling.h"
#include "ui/media/pictures.h"
#include "ui/widgets/picture_box.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <vector>

namespace {

ui::TPictureBox& Picture(const QWidget& page, const QString& name) {
    return test_support::ControlAs<ui::TPictureBox>(page, name);
}

// Four flat quadrants, so each corner of a stretched copy has a known colour.
QString WriteQuadrantPicture(const QTemporaryDir& dir) {
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 100, 50, Qt::red);
    painter.fillRect(100, 0, 100, 50, Qt::green);
    painter.fillRect(0, 50, 100, 50, Qt::blue);
    painter.fillRect(100, 50, 100, 50, Qt::yellow);
    painter.end();
    const QString path = dir.filePath("quadrants.jpg");
    image.save(path, "JPG", 100);
    return path;
}

bool Near(QColor actual, QColor expected) {
    return std::abs(actual.red() - expected.red()) < 40 &&
           std::abs(actual.green() - expected.green()) < 40 &&
           std::abs(actual.blue() - expected.blue()) < 40;
}

} // namespace

class TPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { threadsAtStart_ = test_support::ThreadCount(); }

    // First, while the process has decoded nothing yet.
    void eachPictureIsDecodedOnceAndKept() {
        const int before = ui::PictureDecodeCount();
        std::vector<std::unique_ptr<ui::TDrillPageForm>> pages;
        for (int page = 0; page < 8; ++page) {
            pages.push_back(test_support::MakePage(page));
            pages.back()->show();
            pages.back()->Button1Click(); // a failed Check: the failure picture appears
            for (int row = 0; row < 8; ++row) {
                test_support::Find<QWidget>(*pages.back(), QString("Edit%1").arg(17 + row));
            }
        }
        for (auto& page : pages) {
            QVERIFY(QTest::qWaitForWindowExposed(page.get()));
            page->grab();
        }
        // Eight backgrounds and the shared failure picture, once for all eight pages.
        QCOMPARE(ui::PictureDecodeCount() - before, 8 + 1);
        for (auto& page : pages) {
            page->hide();
            page->show();
            page->update();
            page->grab();
            Picture(*page, "Image3").hide();
            Picture(*page, "Image3").show();
            page->grab();
        }
        QTest::qWait(20);
        QCOMPARE(ui::PictureDecodeCount() - before, 8 + 1);
    }

    void picturesAreKeptAtTheirBoxSize_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("picture");
        for (int page = 0; page < 8; ++page) {
            for (const char* picture : {"Image1", "Image2", "Image3"}) {
                QTest::addRow("%s %s", qPrintable(test_support::PageName(page)), picture)
                    << page << QString(picture);
            }
        }
    }

    void picturesAreKeptAtTheirBoxSize() {
        QFETCH(int, page);
        QFETCH(QString, picture);
        const auto form = test_support::MakePage(page);
        form->show();
        form->Button1Click();
        form->Button1Click();
        auto& box = Picture(*form, picture);
        box.show(); // the success picture too, as after a perfect Check
        form->grab();
        QVERIFY(box.HasLoaded());
        QCOMPARE(box.PictureDeviceSize(), box.size());
    }

    void atStartOnlyTheBackgroundIsShown_data() { test_support::AddPageRows(); }

    void atStartOnlyTheBackgroundIsShown() {
        QFETCH(int, page);
        const auto form = test_support::MakePage(page);
        form->show();
        QVERIFY(Picture(*form, "Image1").isVisible());
        QVERIFY(!Picture(*form, "Image2").isVisible());
        QVERIFY(!Picture(*form, "Image3").isVisible());
    }

    void takingAShownWindowsPicturesEarlyTakesOnlyTheShownOnesAndOnce() {
        const auto form = test_support::MakePage(0);
        form->show();
        const int before = ui::PictureDecodeCount();
        form->LoadShownPictures();
        QVERIFY(Picture(*form, "Image1").HasLoaded());
        QVERIFY(!Picture(*form, "Image2").HasLoaded());
        QVERIFY(!Picture(*form, "Image3").HasLoaded());
        QCOMPARE(ui::PictureDecodeCount() - before, 1);
        form->grab();
        form->LoadShownPictures();
        QCOMPARE(ui::PictureDecodeCount() - before, 1);
    }

    // At start-up the main page's background is decoded on a thread while the page is built;
    // the box must take that decode rather than make its own.
    void theMainPagesPictureBegunAheadIsTheOneItsBoxTakes() {
        const int before = ui::PictureDecodeCount();
        ui::TDrillPageForm::StartDecodingShownPictures(0);
        const auto form = test_support::MakePage(0);
        form->show();
        form->LoadShownPictures();
        QCOMPARE(ui::PictureDecodeCount() - before, 1);
        QCOMPARE(Picture(*form, "Image1").PictureDeviceSize(), Picture(*form, "Image1").size());
    }

    void aDecodeBegunAheadIsTakenOnceAndOnlyAtItsSize() {
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = WriteQuadrantPicture(dir);
        const QSize begunSize(60, 30);
        const int before = ui::PictureDecodeCount();
        ui::StartDecodingPicture(path, begunSize);
        const QImage taken = ui::DecodePicture(path, begunSize);
        QCOMPARE(ui::PictureDecodeCount() - before, 1);
        QCOMPARE(taken, ui::DecodePicture(path, begunSize)); // taken once: this one decodes anew
        QCOMPARE(ui::PictureDecodeCount() - before, 2);

        // Asked for at another size, it is decoded at that size; what was begun is not waited
        // for, and ends on its own.
        ui::StartDecodingPicture(path, begunSize);
        QCOMPARE(ui::DecodePicture(path, QSize(90, 40)).size(), QSize(90, 40));
        QTRY_COMPARE(ui::PictureDecodeCount() - before, 4);
        QCOMPARE(ui::DecodePicture(path, begunSize).size(), begunSize);
        QCOMPARE(ui::PictureDecodeCount() - before, 5);
    }

    void aStretchedPictureFillsItsBoxCornerToCorner_data() {
        QTest::addColumn<QSize>("boxSize");
        QTest::addColumn<bool>("shared");
        QTest::newRow("squeezed sideways, own decode") << QSize(60, 120) << false;
        QTest::newRow("widened, own decode") << QSize(180, 40) << false;
        QTest::newRow("shrunk from a shared decode") << QSize(90, 70) << true;
    }

    void aStretchedPictureFillsItsBoxCornerToCorner() {
        QFETCH(QSize, boxSize);
        QFETCH(bool, shared);
        const QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = WriteQuadrantPicture(dir);
        QWidget window;
        window.resize(300, 300);
        ui::TPictureBox box({path, shared ? std::optional(QSize(150, 80)) : std::nullopt}, &window);
        box.setGeometry(QRect(QPoint(10, 20), boxSize));
        window.show();
        const QImage shown = box.grab().toImage();
        QCOMPARE(shown.size(), boxSize);
        const int right = boxSize.width() - 2;
        const int bottom = boxSize.height() - 2;
        QVERIFY(Near(shown.pixelColor(1, 1), Qt::red));
        QVERIFY(Near(shown.pixelColor(right, 1), Qt::green));
        QVERIFY(Near(shown.pixelColor(1, bottom), Qt::blue));
        QVERIFY(Near(shown.pixelColor(right, bottom), Qt::yellow));
        // The quadrants meet in the middle of the box, so nothing is letterboxed or centred.
        QVERIFY(Near(shown.pixelColor(boxSize.width() / 2 - 3, boxSize.height() / 2 - 3), Qt::red));
        QVERIFY(
            Near(shown.pixelColor(boxSize.width() / 2 + 2, boxSize.height() / 2 + 2), Qt::yellow));
    }

    // Qt's own smooth scaling and its drawing of a large picture through an uneven clip would
    // each hand the work to a pool of threads, which outlives it; every test before this one
    // has decoded and drawn pictures too.
    void everyPictureIsDecodedScaledAndDrawnOnTheCallingThread() {
        for (int page = 0; page < 8; ++page) {
            test_support::PaintEveryPicture(*test_support::MakePage(page));
        }
        QCOMPARE(test_support::ThreadCount(), threadsAtStart_);
    }

    void scalingKeepsFlatColourAndAveragesDetail_data() {
        QTest::addColumn<QSize>("from");
        QTest::addColumn<QSize>("to");
        QTest::addColumn<bool>("checkered");
        QTest::addColumn<int>("expectedGrey");
        QTest::newRow("flat grey shrunk by an odd factor")
            << QSize(540, 303) << QSize(481, 297) << false << 77;
        QTest::newRow("flat grey grown by an odd factor")
            << QSize(720, 404) << QSize(962, 594) << false << 77;
        QTest::newRow("flat grey squeezed one way, grown the other")
            << QSize(100, 100) << QSize(37, 211) << false << 77;
        QTest::newRow("a one-pixel checkerboard halved turns even grey")
            << QSize(200, 120) << QSize(100, 60) << true << 128;
        QTest::newRow("a one-pixel checkerboard shrunk by a third turns even grey")
            << QSize(300, 180) << QSize(200, 120) << true << 128;
    }

    void scalingKeepsFlatColourAndAveragesDetail() {
        QFETCH(QSize, from);
        QFETCH(QSize, to);
        QFETCH(bool, checkered);
        QFETCH(int, expectedGrey);
        QImage source(from, QImage::Format_RGB32);
        for (int y = 0; y < from.height(); ++y) {
            for (int x = 0; x < from.width(); ++x) {
                const int grey = checkered ? ((x + y) % 2) * 255 : expectedGrey;
                source.setPixel(x, y, qRgb(grey, grey, grey));
            }
        }
        const QImage scaled = ui::ScalePicture(source, to);
        QCOMPARE(scaled.size(), to);
        // Away from the edges, where a checkerboard's last column has no partner.
        const int tolerance = checkered ? 12 : 0;
        for (int y = 1; y < to.height() - 1; ++y) {
            for (int x = 1; x < to.width() - 1; ++x) {
                const QRgb pixel = scaled.pixel(x, y);
                if (std::abs(qRed(pixel) - expectedGrey) > tolerance ||
                    qRed(pixel) != qGreen(pixel) || qRed(pixel) != qBlue(pixel)) {
                    QFAIL(qPrintable(QString("pixel %1,%2 is %3").arg(x).arg(y).arg(pixel, 0, 16)));
                }
            }
        }
    }

    void aMissingPictureLeavesAnEmptyBox() {
        QWidget window;
        ui::TPictureBox box({"/nonexistent/picture.jpg", std::nullopt}, &window);
        box.setGeometry(0, 0, 50, 50);
        window.show();
        window.grab();
        QVERIFY(box.HasLoaded());
        QVERIFY(box.PictureDeviceSize().isEmpty());
    }

private:
    qsizetype threadsAtStart_ = 0;
};

int main(int argc, char* argv[]) {
    return test_support::RunOnOffscreenPlatform<TPicturesTest>(argc, argv);
}
#include "pictures_test.moc"
