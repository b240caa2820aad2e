#pragma once
// The downloads of a program built for the packaged content: the content base address is read
// from the files the package installs, with no server in between, so no other user's process can
// answer in their place.

#include <optional>
#include <string>
#include <string_view>

#include "core/fetcher.h"
#include "posix/unique_fd.h"

namespace sousuo {

class ContentFileFetcher : public Fetcher {
public:
    /// Answers the addresses under baseAddress (no trailing slash) from the files in folder.
    ContentFileFetcher(Text baseAddress, const std::string& folder);

    /// The whole file the address names (see contentFileName): the bytes an HTTP server of the
    /// folder sends with a 200. The file is opened beneath the folder without following any link
    /// (a link in the folder, or a folder swapped for one while it is read, leads nowhere), and
    /// what was opened is what is checked. The empty buffer for an address that names no file, a
    /// file that is missing, is reached through a link, is no regular file (a FIFO is never
    /// waited on) or is larger than a download takes. Any thread, at the same time.
    Bytes fetch(const Text& address) override;

private:
    const Text base_;
    UniqueFd folder_;  // none when the folder does not exist
};

/// The file name, relative to the content folder and starting with "/", that the address asks
/// for: the address must start with baseAddress followed by "/", "?", "#" or nothing; the query
/// and fragment are not part of the name, percent escapes are decoded, and a name ending in "/"
/// means its index.html. None for an address outside the base, or a name with a "." or ".."
/// segment (also percent-encoded), a NUL or a backslash.
std::optional<std::string> contentFileName(std::string_view baseAddress, std::string_view address);

/// The packaged content folder (<datadir>/sousuo/content) of the installed tree the executable is
/// in (an unpacked package too), else the one the program was built for, whichever exists first;
/// empty when there is none. Any thread.
std::string findContentFolder();

}  // namespace sousuo
