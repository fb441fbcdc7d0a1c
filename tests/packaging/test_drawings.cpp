// The committed pictures and icons are what tools/z9k-drawings draws today: draws them
// again into a temporary folder and compares them with the files under resources/.
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> FilesBelow(const QString& root) {
    std::vector<std::string> files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.push_back(QDir(root).relativeFilePath(it.next()).toStdString());
    }
    std::sort(files.begin(), files.end());
    return files;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Difference {
    qsizetype pixels = 0; // pixels whose colour or alpha moved by more than kSmallStep
    int largest = 0;      // the largest step of one channel
};

// Antialiased text may come out a step or two lighter or darker on another machine; a
// changed drawing moves pixels by far more.
constexpr int kSmallStep = 4;

Difference Compare(const QImage& a, const QImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int step =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            d.largest = std::max(d.largest, step);
            if (step > kSmallStep) {
                ++d.pixels;
            }
        }
    }
    return d;
}

TEST(Drawings, CommittedFilesAreTheGeneratorsOutput) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString resources = QStringLiteral(Z9K_SOURCE_DIR "/resources");
    QProcess generator;
    generator.start(
        QStringLiteral(Z9K_DRAWINGS_PROGRAM),
        {work.filePath(QStringLiteral("pictures")), work.filePath(QStringLiteral("icons"))});
    ASSERT_TRUE(generator.waitForFinished(60000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();

    for (const QString& folder : {QStringLiteral("pictures"), QStringLiteral("icons")}) {
        const QString committed = resources + QLatin1Char('/') + folder;
        const QString drawn = work.filePath(folder);
        const std::vector<std::string> files = FilesBelow(drawn);
        ASSERT_EQ(FilesBelow(committed), files)
            << "run: z9k-drawings resources/pictures resources/icons";
        for (const std::string& name : files) {
            SCOPED_TRACE(name);
            const QString file = QString::fromStdString(name);
            const QString a = committed + QLatin1Char('/') + file;
            const QString b = drawn + QLatin1Char('/') + file;
            if (!file.endsWith(QStringLiteral(".png"))) {
                EXPECT_EQ(ReadAll(a), ReadAll(b));
                continue;
            }
            const QImage old(a);
            const QImage now(b);
            ASSERT_FALSE(old.isNull());
            ASSERT_EQ(old.size(), now.size());
            const Difference d = Compare(old.convertToFormat(QImage::Format_ARGB32),
                                         now.convertToFormat(QImage::Format_ARGB32));
            EXPECT_EQ(d.pixels, 0) << "largest step " << d.largest;
        }
    }
}

} // namespace
