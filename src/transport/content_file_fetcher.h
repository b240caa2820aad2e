#pragma once
// The downloads of a program built for the packaged content: the content base address is read
// from the files the package installs, with no server in between, so no other user's process can
// answer in their place.

#include <string>

#include "core/fetcher.h"

namespace sousuo {

class ContentFileFetcher : public Fetcher {
public:
    /// Answers the addresses under baseAddress (no trailing slash) from the files in folder.
    ContentFileFetcher(Text baseAddress, const std::string& folder);

    /// The whole file the address names: the bytes an HTTP server of the folder sends with a 200
    /// (the query is not part of the name, percent escapes are decoded, a name ending in "/"
    /// means its index.html). The empty buffer for an address outside the base, a path with a
    /// "." or ".." segment (also percent-encoded), NUL or backslash, a file that is missing,
    /// resolves outside the folder, is no regular file (a FIFO is never waited on) or is larger
    /// than a download takes. Any thread, at the same time.
    Bytes fetch(const Text& address) override;

private:
    const Text base_;
    const std::string folder_;  // resolved; empty when the folder does not exist
};

/// The packaged content folder (<datadir>/sousuo/content) of the installed tree the executable is
/// in (an unpacked package too), else the one the program was built for, whichever exists first;
/// empty when there is none. Any thread.
std::string findContentFolder();

}  // namespace sousuo
