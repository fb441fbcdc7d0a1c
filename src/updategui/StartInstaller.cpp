#include "updategui/StartInstaller.h"

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#else
#include <QProcess>
#endif

namespace z9k::gui {

void StartInstaller(const QString& path) {
#ifdef _WIN32
    const std::wstring file = path.toStdWString();
    ::ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
#else
    // The execute right was given through the verified file, never through its name.
    QProcess::startDetached(path, {});
#endif
}

} // namespace z9k::gui
