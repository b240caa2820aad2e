// The page engine's protections, turned on for the process and for the program's file name.

#include "win32/browser/browser_features.h"

#include <gtest/gtest.h>

#include <string>

namespace sousuo::win32 {
namespace {

// enableProcessFeatures must succeed before any feature is queried. Each entry of ProcessFeatures
// is then checked on its own: CoInternetIsFeatureEnabled with GET_FEATURE_FROM_PROCESS answers
// S_OK only when that feature is on for this process. The feature value is streamed into the
// failure message.
TEST(BrowserFeatures, TheProcessRunsWithTheEngineProtectionsOn) {
    ASSERT_TRUE(enableProcessFeatures());
    for (const INTERNETFEATURELIST feature : ProcessFeatures) {
        EXPECT_EQ(CoInternetIsFeatureEnabled(feature, GET_FEATURE_FROM_PROCESS), S_OK) << feature;
    }
}

TEST(BrowserFeatures, LocalMachineLockdownIsWrittenUnderTheCurrentUser) {
    const std::wstring name = L"sousuo-lockdown-test.exe";
    const std::wstring key(LocalMachineLockdownKey);
    const DWORD off = 0;
    // A value of 0 is planted first, so the test shows that an existing off value is overwritten
    // rather than only a fresh one written.
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_DWORD, &off, sizeof off);
    ASSERT_TRUE(setLocalMachineLockdown(name));
    DWORD value = 0;
    DWORD size = sizeof value;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr,
                           &value, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);
    // Removes the value so the test leaves nothing under the current user.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str());
}

}  // namespace
}  // namespace sousuo::win32
