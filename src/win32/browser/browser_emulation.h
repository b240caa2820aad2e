#pragma once
// The page engine's document mode for the program's own browser control. Without a per-program
// value the control shows every page in its oldest compatibility mode.

#include <string_view>

namespace sousuo::win32 {

/// The file name the value is kept under: the program's, as installed.
inline constexpr std::wstring_view ProgramFileName = L"sousuo.exe";

/// Standards mode of the newest engine the control has, whatever a page declares.
inline constexpr unsigned long StandardsModeEmulation = 11001;

/// The key, under the current user's hive, holding one value per program file name.
inline constexpr std::wstring_view BrowserEmulationKey =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";

/// Writes the program's value under the current user's hive (no administrator rights needed);
/// false when the registry refuses it, which leaves the engine in its default mode.
bool setBrowserEmulation(std::wstring_view programFileName = ProgramFileName);

}  // namespace sousuo::win32
