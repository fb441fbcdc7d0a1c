// Reading PDF files in tests with Debian's poppler-utils: the page count (pdfinfo), the
// text (pdftotext) and a page as a picture (pdftoppm), and running a program.
#pragma once

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace z9k::test {

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end (at most a minute); a program that cannot start or crashes
// fails the test.
inline ProgramRun RunProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000)) {
        ADD_FAILURE() << "cannot run " << program.toStdString() << ": "
                      << process.errorString().toStdString();
        process.kill();
        return run;
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << program.toStdString() << " crashed";
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The number of pages pdfinfo finds; 0 when it finds no valid PDF.
inline int PdfPageCount(const QString& pdf) {
    const ProgramRun run = RunProgram(QStringLiteral("pdfinfo"), {pdf});
    if (run.exitCode != 0) {
        return 0;
    }
    const auto match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                          QRegularExpression::MultilineOption)
                           .match(run.out);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The text of the whole file, or of one page (1 is the first), in its physical layout.
inline QString PdfText(const QString& pdf, int page = 0) {
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0) {
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    }
    arguments << pdf << QStringLiteral("-");
    const ProgramRun run = RunProgram(QStringLiteral("pdftotext"), arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return run.out;
}

// One page rendered at `dpi`.
inline QImage PdfPageImage(const QString& pdf, int page, int dpi) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    const ProgramRun run =
        RunProgram(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                    QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), QStringLiteral("-singlefile"), pdf, prefix});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The pixels of `image` (its top `share` of the height) within `tolerance` of `colour` in
// every channel.
inline int CountPixelsNear(const QImage& image, const QColor& colour, int tolerance,
                           double share = 1.0) {
    int count = 0;
    const int height = int(image.height() * share);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (std::abs(qRed(line[x]) - colour.red()) <= tolerance &&
                std::abs(qGreen(line[x]) - colour.green()) <= tolerance &&
                std::abs(qBlue(line[x]) - colour.blue()) <= tolerance) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace z9k::test
