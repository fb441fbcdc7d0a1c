// Z9K System Check - whether the machine is online, asked before the update check.
#pragma once

#include <cstdint>

namespace z9k::gui {

// True when the platform reports an internet connection.
//
// Windows: InternetGetConnectedState of WinINet, loaded at run time from "wininet.dll";
// `flags` receives the connection flags it reports. A wininet.dll that cannot be loaded
// throws std::runtime_error with the message "wininet.dll"; a library without the
// function gives false.
//
// Elsewhere: Qt's network reachability (QNetworkInformation). A platform without a
// reachability backend, or one that does not know (Unknown), counts as online, so the
// update check is never refused for want of a backend; `flags` is left as it is.
bool InternetConnected(std::uint32_t& flags);

} // namespace z9k::gui
