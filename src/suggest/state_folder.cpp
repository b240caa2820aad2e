/*
 * Finds the per-user state folder from environment variables, through an injected reader so that
 * tests can supply their own environment, and creates a file's folder with owner-only permissions.
 */
#include "suggest/state_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace sousuo::suggest {

std::string stateFolder(StateFolderRule rule, const Environment& environment) {
    const auto value = [&environment](const char* name) {
        const char* v = environment(name);
        // An unset variable is treated the same as an empty one.
        return std::string(v == nullptr ? "" : v);
    };
    if (rule == StateFolderRule::localAppData) {
        const std::string local = value("LOCALAPPDATA");
        return local.empty() ? std::string() : local + "\\sousuo";
    }
    // A relative XDG_STATE_HOME is invalid and ignored, as the base-directory rules say.
    const std::string xdg = value("XDG_STATE_HOME");
    // Only an absolute XDG_STATE_HOME counts; otherwise HOME is used.
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/sousuo";
    const std::string home = value("HOME");
    return home.empty() ? std::string() : home + "/.local/state/sousuo";
}

std::string stateFolder() {
    // std::getenv returns nullptr for unset names, which matches the Environment contract.
    return stateFolder(PlatformStateFolderRule, [](const char* name) { return std::getenv(name); });
}

void makePrivateFolderOf(const std::string& filePath) {
    const std::filesystem::path folder = std::filesystem::path(filePath).parent_path();
    // A bare file name has no folder to create.
    if (folder.empty()) return;
    std::error_code ignored;
    // Permissions are set only when this call created something, and then only on the innermost
    // folder; an existing folder keeps its mode.
    if (std::filesystem::create_directories(folder, ignored)) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ignored);
    }
}

}  // namespace sousuo::suggest
