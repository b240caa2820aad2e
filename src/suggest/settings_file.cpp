/*
 * Reads and writes the settings file as "key=value" lines. parseSettings and serializeSettings
 * convert between text and Settings; loadSettings and saveSettings add the file I/O, with
 * owner-only access on write.
 */
#include "suggest/settings_file.h"

#include "core/file_contents.h"
#include "suggest/state_folder.h"

namespace sousuo::suggest {
namespace {

constexpr std::string_view RemoteKey = "remote-suggestions=";

}  // namespace

Settings parseSettings(std::string_view contents) {
    Settings settings;
    while (!contents.empty()) {
        const std::size_t end = contents.find('\n');
        std::string_view line = contents.substr(0, end);
        // Drops the line and its newline; a last line without one takes the rest.
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        // Accepts CRLF files.
        if (line.ends_with('\r')) line.remove_suffix(1);
        // The key must start the line exactly, with no case folding and no spaces around '='.
        if (!line.starts_with(RemoteKey)) continue;
        const std::string_view value = line.substr(RemoteKey.size());
        // Any other value leaves the earlier one in place.
        if (value == "on") settings.remoteSuggestions = true;
        if (value == "off") settings.remoteSuggestions = false;
    }
    return settings;
}

std::string serializeSettings(const Settings& settings) {
    return std::string(RemoteKey) + (settings.remoteSuggestions ? "on" : "off") + "\n";
}

Settings loadSettings(const std::string& path) {
    // An empty path means there is no state folder, so the defaults apply.
    if (path.empty()) return {};
    const FileContents file = readFileContents(path);
    return file.status == ReadStatus::read ? parseSettings(file.bytes) : Settings{};
}

bool saveSettings(const std::string& path, const Settings& settings) {
    if (path.empty()) return false;
    // Errors from creating the folder are ignored; replaceFileContents's result alone tells
    // whether the save worked.
    makePrivateFolderOf(path);
    return replaceFileContents(path, serializeSettings(settings), {}, std::nullopt,
                               FileAccess::ownerOnly);
}

}  // namespace sousuo::suggest
