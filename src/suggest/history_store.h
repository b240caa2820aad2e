#pragma once
// The user's own past searches: newest first, each once, kept in a private file of the user's
// state folder that is replaced whole at every change. A file that is not the program's (not a
// regular file, too large, unreadable) counts as empty and is replaced at the next search.
// Window thread: 500 short entries match in microseconds.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sousuo::suggest {

class HistoryStore {
public:
    static constexpr std::size_t MaxEntries = 500;
    /// A longer search is not recorded (a pasted text, not a search worth offering again).
    static constexpr std::size_t MaxEntryBytes = 255;
    /// The largest file read: every entry at its longest, with its line end.
    static constexpr std::size_t MaxFileSize = MaxEntries * (MaxEntryBytes + 1);

    /// `path` is the history file; the empty path keeps the history in memory only.
    explicit HistoryStore(std::string path = {}) : path_(std::move(path)) {}

    /// Reads the file; any fault leaves the history empty.
    void load();
    /// A search ran with the text (UTF-8): it becomes the newest entry. An empty text or one over
    /// MaxEntryBytes is not recorded. Writes the file.
    void record(std::string_view utf8);
    /// Removes the entry, if there is one, and writes the file.
    void remove(std::string_view utf8);
    /// Removes every entry and writes the (empty) file.
    void clear();

    /// At most `limit` entries, newest first, that contain `typed` (ASCII letters matched without
    /// regard to case) and are not `typed` itself.
    std::vector<std::string> matches(std::string_view typed, std::size_t limit) const;
    const std::vector<std::string>& entries() const { return entries_; }

    /// The file's form: one entry per line, "\n" after each.
    static std::vector<std::string> parse(std::string_view contents);
    static std::string serialize(const std::vector<std::string>& entries);

private:
    void save() const;

    std::string path_;
    std::vector<std::string> entries_;
};

}  // namespace sousuo::suggest
