// The project files last saved or loaded.
#include "app/RecentFiles.h"

#include "gui/Settings.h"

#include <QFileInfo>

namespace z9k::gui {
namespace {

const QString kRecentKey = QStringLiteral("recentFiles");

void StoreRecentFiles(const QStringList& files) {
    QSettings settings = ProgramSettings();
    settings.setValue(kRecentKey, files);
}

} // namespace

QStringList RecentFiles() {
    // The stored list is cleaned on every read: empty entries and repeats go, and only the first
    // eight (newest) stay, even if the settings hold more.
    QStringList files = ProgramSettings().value(kRecentKey).toStringList();
    files.removeAll(QString());
    files.removeDuplicates();
    while (files.size() > kRecentFileCount) {
        files.removeLast();
    }
    return files;
}

void AddRecentFile(const QString& path) {
    // Made absolute, so one file reached by different relative paths gives one entry. A file in
    // third place of eight moves to the front, and the list stays at eight.
    const QString file = QFileInfo(path).absoluteFilePath();
    QStringList files = RecentFiles();
    files.removeAll(file);
    files.prepend(file);
    while (files.size() > kRecentFileCount) {
        files.removeLast();
    }
    StoreRecentFiles(files);
}

void ForgetRecentFile(const QString& path) {
    QStringList files = RecentFiles();
    // The path is matched as given, not made absolute, so it must equal the stored string.
    files.removeAll(path);
    StoreRecentFiles(files);
}

void ClearRecentFiles() {
    StoreRecentFiles({});
}

} // namespace z9k::gui
