#include "asset_table.h"
#include "icon_images.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Re-renders every source into a scratch folder with the project's own script and checks that the
// committed pictures are what the sources make now: a source edited without re-rendering, or a
// picture replaced by hand, shows up here.
class RenderedFromSources : public ::testing::TestWithParam<Picture> {
public:
    static void SetUpTestSuite() {
        QStringList missing;
        for (const char* tool : {"rsvg-convert", "cjpeg", "convert", "montage", "bash"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                missing << QString::fromLatin1(tool);
            }
        }
        if (!missing.isEmpty()) {
            missingTools = "art tools not installed (tools/install-deps.sh art): " +
                           missing.join(QStringLiteral(", ")).toStdString();
            return;
        }
        committedStamps = stampsOfCommittedFiles();
        output = std::make_unique<QTemporaryDir>();
        QProcess script;
        script.start(QStringLiteral("bash"), {QStringLiteral(RENDER_SCRIPT), output->path()});
        const bool finished = script.waitForFinished(240'000);
        renderLog = QString::fromLocal8Bit(script.readAllStandardError()).toStdString();
        rendered =
            finished && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
    }

    static void TearDownTestSuite() {
        output.reset();
        missingTools.clear();
    }

protected:
    void SetUp() override {
        // The test command installs the tools, so their absence is a failure, not a reason to
        // leave the pictures unchecked.
        ASSERT_TRUE(missingTools.empty()) << missingTools;
        ASSERT_TRUE(rendered) << "tools/render-assets.sh failed:\n" << renderLog;
    }

    // Size and modification time of every file the script writes in the tree.
    static QStringList stampsOfCommittedFiles() {
        QStringList paths{QStringLiteral(ASSETS_DIR "/icon/icon32.png"),
                          QStringLiteral(ASSETS_DIR "/icon/project1.ico"),
                          QStringLiteral(ASSETS_DIR "/../docs/pictures.png")};
        for (const Picture& picture : kPictures) {
            paths << QStringLiteral(ASSETS_DIR "/pictures/%1.jpg")
                         .arg(QString::fromUtf8(picture.name));
        }
        QStringList stamps;
        for (const QString& path : paths) {
            const QFileInfo info(path);
            stamps << QStringLiteral("%1 %2 %3")
                          .arg(path)
                          .arg(info.size())
                          .arg(info.lastModified().toMSecsSinceEpoch());
        }
        return stamps;
    }

    static QString renderedPath(const QString& relative) {
        return output->path() + QLatin1Char('/') + relative;
    }

    static inline std::string missingTools;
    static inline std::unique_ptr<QTemporaryDir> output;
    static inline bool rendered = false;
    static inline std::string renderLog;
    static inline QStringList committedStamps;
};

struct Difference {
    std::array<double, 3> meanPerChannel{};
    int max = 0;
};

Difference compare(const QImage& a, const QImage& b) {
    Difference d;
    std::array<long long, 3> sums{};
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const std::array<int, 3> delta{std::abs(qRed(rowA[x]) - qRed(rowB[x])),
                                           std::abs(qGreen(rowA[x]) - qGreen(rowB[x])),
                                           std::abs(qBlue(rowA[x]) - qBlue(rowB[x]))};
            for (int c = 0; c < 3; ++c) {
                sums[c] += delta[c];
                d.max = std::max(d.max, delta[c]);
            }
        }
    }
    const double count = static_cast<double>(a.width()) * a.height();
    for (int c = 0; c < 3; ++c) {
        d.meanPerChannel[c] = static_cast<double>(sums[c]) / count;
    }
    return d;
}

// Of two images of the same size.
int differingPixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return differing;
}

TEST_P(RenderedFromSources, CommittedPictureMatchesItsSource) {
    const QString name = QString::fromUtf8(GetParam().name);
    const QImage committed = QImage(QStringLiteral(ASSETS_DIR "/pictures/%1.jpg").arg(name))
                                 .convertToFormat(QImage::Format_RGB32);
    const QImage fresh = QImage(renderedPath(QStringLiteral("pictures/%1.jpg").arg(name)))
                             .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(committed.isNull());
    ASSERT_FALSE(fresh.isNull()) << "the script wrote no " << name.toStdString() << ".jpg";
    ASSERT_EQ(committed.size(), fresh.size());

    // Identical with the same librsvg and libjpeg; another version of them may move edge
    // pixels by a few levels, which stays far below what a changed or missing shape causes.
    const Difference d = compare(committed, fresh);
    for (int c = 0; c < 3; ++c) {
        EXPECT_LT(d.meanPerChannel[c], 1.0) << "channel " << c;
    }
    EXPECT_LE(d.max, 48);
}

INSTANTIATE_TEST_SUITE_P(Pictures, RenderedFromSources, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

class RenderedIcon : public RenderedFromSources {};

TEST_F(RenderedIcon, CommittedIconMatchesItsSourcePixelForPixel) {
    // The icon is drawn with crisp edges and stored losslessly, so there is no round-off to allow.
    const QImage committed = QImage(QStringLiteral(ASSETS_DIR "/icon/icon32.png"))
                                 .convertToFormat(QImage::Format_ARGB32);
    const QImage fresh = QImage(renderedPath(QStringLiteral("icon/icon32.png")))
                             .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(committed.isNull());
    ASSERT_FALSE(fresh.isNull());
    ASSERT_EQ(committed.size(), fresh.size());
    EXPECT_EQ(differingPixels(committed, fresh), 0);
}

TEST_F(RenderedIcon, CommittedWindowsIconShowsWhatAFreshRenderShows) {
    // Image by image: the same size, colour depth and pixels. The bytes may differ, as another
    // version of the encoder compresses or stores the same images otherwise.
    QFile committedFile(QStringLiteral(ASSETS_DIR "/icon/project1.ico"));
    QFile freshFile(renderedPath(QStringLiteral("icon/project1.ico")));
    ASSERT_TRUE(committedFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(freshFile.open(QIODevice::ReadOnly));
    const IconImages committed = readIconImages(committedFile.readAll());
    const IconImages fresh = readIconImages(freshFile.readAll());
    ASSERT_TRUE(committed.valid) << committed.error;
    ASSERT_TRUE(fresh.valid) << fresh.error;
    ASSERT_EQ(committed.images.size(), fresh.images.size());
    for (std::size_t i = 0; i < committed.images.size(); ++i) {
        const IconImage& was = committed.images[i];
        const IconImage& now = fresh.images[i];
        SCOPED_TRACE("image " + std::to_string(i) + ", " + std::to_string(was.width) + " px");
        ASSERT_EQ(now.width, was.width);
        ASSERT_EQ(now.height, was.height);
        EXPECT_EQ(now.bitsPerPixel, was.bitsPerPixel);
        EXPECT_EQ(differingPixels(was.pixels, now.pixels), 0);
    }
}

TEST_F(RenderedIcon, RenderingIntoAFolderWritesThereAndLeavesTheTreeAlone) {
    EXPECT_TRUE(QFile::exists(renderedPath(QStringLiteral("pictures.png"))));
    EXPECT_EQ(stampsOfCommittedFiles(), committedStamps);
}

} // namespace
