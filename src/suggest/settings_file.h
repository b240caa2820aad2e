#pragma once
// The suggestion setting, in a small file beside the history ("settings" in the state folder):
// "remote-suggestions=on|off" lines; whatever else the file holds is ignored.

#include <string>
#include <string_view>

namespace sousuo::suggest {

struct Settings {
    /// Whether typed text is sent to the suggestion server. Off sends nothing at all; the history
    /// works either way.
    bool remoteSuggestions = true;
    bool operator==(const Settings&) const = default;
};

/// The last valid line wins; a missing or unreadable file gives the defaults.
Settings parseSettings(std::string_view contents);
std::string serializeSettings(const Settings& settings);

Settings loadSettings(const std::string& path);
/// Replaces the file (owner only). False when it could not be written.
bool saveSettings(const std::string& path, const Settings& settings);

}  // namespace sousuo::suggest
