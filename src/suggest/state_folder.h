#pragma once
// Where the program keeps what it learns about its user (the search history, the suggestion
// setting): the user's state folder, never beside the executable, which may be shared.

#include <functional>
#include <string>

namespace sousuo::suggest {

/// Reads an environment variable; nullptr when it is not set.
using Environment = std::function<const char*(const char* name)>;

enum class StateFolderRule : bool {
    xdg,           // $XDG_STATE_HOME/sousuo when absolute, else $HOME/.local/state/sousuo
    localAppData,  // %LOCALAPPDATA%\sousuo
};

#ifdef _WIN32
inline constexpr StateFolderRule PlatformStateFolderRule = StateFolderRule::localAppData;
#else
inline constexpr StateFolderRule PlatformStateFolderRule = StateFolderRule::xdg;
#endif

/// The program's state folder, without a trailing separator; "" when the environment names none
/// (then nothing is written).
std::string stateFolder(StateFolderRule rule, const Environment& environment);
/// stateFolder of this platform from the process's environment.
std::string stateFolder();

/// Creates the folder of the file, and the folders above it, when missing; the folder itself only
/// for its owner (0700 where the platform has modes).
void makePrivateFolderOf(const std::string& filePath);

}  // namespace sousuo::suggest
