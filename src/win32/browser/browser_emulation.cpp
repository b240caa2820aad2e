/*
 * Sets the browser control's document mode for one program file by writing a per-user registry
 * value.
 */
#include "win32/browser/browser_emulation.h"

#include <string>

#include "win32/windows_api.h"

namespace sousuo::win32 {

bool setBrowserEmulation(std::wstring_view programFileName) {
    const std::wstring key(BrowserEmulationKey);
    const std::wstring name(programFileName);
    const DWORD mode = StandardsModeEmulation;
    // RegSetKeyValueW creates the key if it is missing.
    return RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_DWORD, &mode,
                           sizeof mode) == ERROR_SUCCESS;
}

}  // namespace sousuo::win32
