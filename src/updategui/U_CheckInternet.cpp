/*
 * Answers whether the machine is online: on Windows by loading WinINet at run time and calling its
 * connected-state function, elsewhere by asking Qt's reachability backend.
 */
#include "updategui/U_CheckInternet.h"

#ifdef _WIN32
#include <QLibrary>

#include <stdexcept>

#include <windows.h>
#else
#include <QNetworkInformation>
#endif

namespace z9k::gui {

#ifdef _WIN32

bool InternetConnected(std::uint32_t& flags) {
    QLibrary wininet(QStringLiteral("wininet.dll"));
    if (!wininet.load()) {
        throw std::runtime_error("wininet.dll");
    }
    using GetConnectedState = BOOL(WINAPI*)(LPDWORD, DWORD);
    const auto function =
        reinterpret_cast<GetConnectedState>(wininet.resolve("InternetGetConnectedState"));
    bool connected = false;
    if (function != nullptr) {
        // The caller's flags go in as the starting value, and the value the function writes comes
        // back out through `state`.
        DWORD state = flags;
        connected = function(&state, 0) != 0;
        flags = state;
    }
    // Unloaded before returning, so each call loads the library and resolves the function anew.
    wininet.unload();
    return connected;
}

#else

bool InternetConnected(std::uint32_t& /*flags*/) {
    // Loading is cheap once a backend is loaded: Qt keeps the first one for the run.
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        return true;
    }
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (info == nullptr) {
        return true;
    }
    const QNetworkInformation::Reachability reachability = info->reachability();
    return reachability == QNetworkInformation::Reachability::Online ||
           reachability == QNetworkInformation::Reachability::Unknown;
}

#endif

} // namespace z9k::gui
