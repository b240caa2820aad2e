#pragma once
// The program's command line, read with GLib's option parser before any window exists, so that
// --help, --version and mistakes are answered without a display.

#include <optional>
#include <string>
#include <vector>

namespace sousuo::gtk {

/// What a start asks of the strip: the running one, or a new one when none runs.
struct StripRequest {
    /// Puts TEXT into the query field and searches, as Enter would.
    std::optional<std::string> search;
};

struct CommandLine {
    /// Set when the program ends at once with this status, after printing the texts.
    std::optional<int> exitCode;
    std::string out;  // for standard output
    std::string err;  // for standard error
    StripRequest request;
};

/// Reads the arguments (without the program name). Texts come back in UTF-8; version is the text
/// that --version prints.
CommandLine parseCommandLine(const std::vector<std::string>& arguments, const std::string& version);

}  // namespace sousuo::gtk
