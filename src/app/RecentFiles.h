// Z9K System Check - the project files last saved or loaded, the newest first, kept in the
// user's settings (File -> Open Recent).
#pragma once

#include <QStringList>

namespace z9k::gui {

inline constexpr int kRecentFileCount = 8;

QStringList RecentFiles();
// Puts a file (made absolute) at the top of the list.
void AddRecentFile(const QString& path);
// Takes a file off the list.
void ForgetRecentFile(const QString& path);
// Empties the list (File -> Open Recent -> Clear Menu).
void ClearRecentFiles();

} // namespace z9k::gui
