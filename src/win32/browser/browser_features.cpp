/*
 * Turns the engine's protections on: the listed features for this process, and the lockdown
 * through a per-user registry value.
 */
#include "win32/browser/browser_features.h"

#include <string>

namespace sousuo::win32 {

bool enableProcessFeatures() {
    bool all = true;
    for (const INTERNETFEATURELIST feature : ProcessFeatures) {
        // The call stands before && all, so one failure never skips the remaining features.
        all = SUCCEEDED(CoInternetSetFeatureEnabled(feature, SET_FEATURE_ON_PROCESS, TRUE)) && all;
    }
    return all;
}

bool setLocalMachineLockdown(std::wstring_view programFileName) {
    const std::wstring key(LocalMachineLockdownKey);
    const std::wstring name(programFileName);
    const DWORD on = 1;
    return RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_DWORD, &on,
                           sizeof on) == ERROR_SUCCESS;
}

}  // namespace sousuo::win32
