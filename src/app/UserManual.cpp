/*
 * Finds the HTML user manual for a language. The candidate folders are the installed documentation
 * folder next to the program and a manual folder two levels above it, and the first one that holds
 * "<language code>/index.html" is used.
 */
#include "app/UserManual.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace z9k::gui {

QStringList UserManualFolders() {
    const QDir program(QCoreApplication::applicationDirPath());
    return {
        QDir::cleanPath(program.filePath(QStringLiteral("../share/doc/z9k-system-check/manual"))),
        QDir::cleanPath(program.filePath(QStringLiteral("../../manual")))};
}

// The folders are tried in the order given; an empty string means none of them holds the page.
QString FindUserManual(const QStringList& folders, Language language) {
    const QString page = LanguageCode(language) + QStringLiteral("/index.html");
    for (const QString& folder : folders) {
        const QFileInfo index(QDir(folder).filePath(page));
        if (index.isFile()) {
            return index.absoluteFilePath();
        }
    }
    return {};
}

} // namespace z9k::gui
