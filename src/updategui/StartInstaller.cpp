/*
 * Starts a verified installer as a process of its own and returns an error text, or an empty
 * string once it has started.
 */
#include "updategui/StartInstaller.h"

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>

#include <system_error>
#endif

namespace z9k::gui {

std::string StartInstaller(const VerifiedFile& installer) {
#ifdef _WIN32
    const std::wstring file = installer.path().wstring();
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&info)) {
        // The system's message for the ShellExecuteExW failure is returned as the reason.
        return std::system_category().message(int(::GetLastError()));
    }
    // Only the process handle is closed here; the installer keeps running and nothing waits for
    // it.
    if (info.hProcess != nullptr) {
        ::CloseHandle(info.hProcess);
    }
    return {};
#else
    return installer.startProgram();
#endif
}

} // namespace z9k::gui
