#pragma once
// The page engine's own protections for the program's browser control. The engine turns several
// of them on for its own browser but leaves them off for programs that host it, so the program
// turns them on for itself before the control is created.

#include <array>
#include <string_view>

#include "win32/windows_api.h"
// clang-format off
#include <urlmon.h>
// clang-format on

#include "win32/browser/browser_emulation.h"

namespace sousuo::win32 {

/// The protections turned on for the whole process: no page navigating to a more trusted zone
/// of its own accord, no downloads or ActiveX installs asked for by a page, files typed by
/// their content only where consistent, no pop-up or window tricks, no obsolete or dangerous
/// protocols, no user name and password in addresses, no prompts asked for by scripts.
// clang-format off
inline constexpr std::array<INTERNETFEATURELIST, 17> ProcessFeatures{
    FEATURE_OBJECT_CACHING,          FEATURE_ZONE_ELEVATION,        FEATURE_MIME_HANDLING,
    FEATURE_MIME_SNIFFING,           FEATURE_WINDOW_RESTRICTIONS,   FEATURE_WEBOC_POPUPMANAGEMENT,
    FEATURE_BEHAVIORS,               FEATURE_DISABLE_MK_PROTOCOL,   FEATURE_RESTRICT_ACTIVEXINSTALL,
    FEATURE_VALIDATE_NAVIGATE_URL,   FEATURE_RESTRICT_FILEDOWNLOAD, FEATURE_ADDON_MANAGEMENT,
    FEATURE_HTTP_USERNAME_PASSWORD_DISABLE, FEATURE_SAFE_BINDTOOBJECT, FEATURE_UNC_SAVEDFILECHECK,
    FEATURE_DISABLE_TELNET_PROTOCOL, FEATURE_BLOCK_INPUT_PROMPTS,
};
// clang-format on

/// The key, under the current user's hive, of the local machine lockdown: one value per program
/// file name. The engine takes this protection only from the registry, not for a process.
inline constexpr std::wstring_view LocalMachineLockdownKey =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_LOCALMACHINE_LOCKDOWN";

/// Turns the process features on; false when the engine refused one of them.
bool enableProcessFeatures();

/// Writes the program's lockdown value (1) under the current user's hive; false when the
/// registry refuses it.
bool setLocalMachineLockdown(std::wstring_view programFileName = ProgramFileName);

}  // namespace sousuo::win32
