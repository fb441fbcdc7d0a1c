// The main window: File -> Open Recent, the project files last saved or loaded.
#include "app/F_Main.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace z9k::gui {
namespace {

const QString kRecentKey = QStringLiteral("recentFiles");

QSettings ProgramSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Rovezarudud"),
                     kApplicationTitle);
}

void StoreRecentFiles(const QStringList& files) {
    QSettings settings = ProgramSettings();
    settings.setValue(kRecentKey, files);
}

} // namespace

QStringList TForm1::recentFiles() {
    QStringList files = ProgramSettings().value(kRecentKey).toStringList();
    files.removeAll(QString());
    files.removeDuplicates();
    while (files.size() > kRecentFileCount) {
        files.removeLast();
    }
    return files;
}

void TForm1::addRecentFile(const QString& path) {
    const QString file = QFileInfo(path).absoluteFilePath();
    QStringList files = recentFiles();
    files.removeAll(file);
    files.prepend(file);
    while (files.size() > kRecentFileCount) {
        files.removeLast();
    }
    StoreRecentFiles(files);
}

// Built each time the menu opens, so that it shows what other windows of the program
// stored as well.
void TForm1::fillRecentMenu() {
    m_menuRecent->clear();
    const QStringList files = recentFiles();
    for (int n = 0; n < files.size(); ++n) {
        const QString& file = files[n];
        QAction* action = m_menuRecent->addAction(
            QStringLiteral("&%1 %2").arg(n + 1).arg(QDir::toNativeSeparators(file)));
        connect(action, &QAction::triggered, this,
                [this, file] { command([this, file] { openRecentFile(file); }); });
    }
    if (files.isEmpty()) {
        m_menuRecent->addAction(QStringLiteral("No recent files"))->setEnabled(false);
    }
}

void TForm1::openRecentFile(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        QStringList files = recentFiles();
        files.removeAll(path);
        // The menu shows the shorter list the next time it opens.
        StoreRecentFiles(files);
        m_prompter.error(this, QStringLiteral("Error!"),
                         QStringLiteral("The project file \"%1\" no longer exists. It has been "
                                        "removed from the list of recent files.")
                             .arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (askLoad()) {
        loadAsStep(path);
    }
}

} // namespace z9k::gui
