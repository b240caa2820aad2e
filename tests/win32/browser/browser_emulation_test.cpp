// The per-program value that opens the control's pages in standards mode.

#include "win32/browser/browser_emulation.h"

#include <gtest/gtest.h>

#include <string>

#include "win32/windows_api.h"

namespace sousuo::win32 {
namespace {

TEST(BrowserEmulation, WritesStandardsModeUnderTheCurrentUser) {
    const std::wstring name = L"sousuo-emulation-test.exe";
    const std::wstring key(BrowserEmulationKey);
    // Written over an earlier value of another type and mode, and again on the next start.
    const wchar_t stale[] = L"7000";
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_SZ, stale, sizeof stale);
    for (int start = 0; start < 2; ++start) {
        ASSERT_TRUE(setBrowserEmulation(name));
        DWORD value = 0;
        DWORD size = sizeof value;
        ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_DWORD,
                               nullptr, &value, &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(value, 11001u);
    }
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str());
}

}  // namespace
}  // namespace sousuo::win32
