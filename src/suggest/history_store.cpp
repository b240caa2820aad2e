/*
 * Holds the history as a vector of distinct entries, newest first, and mirrors it to a file after
 * every change. load parses the file. record, remove and clear edit the vector and call save,
 * which rewrites the whole file with owner-only access. matches filters the entries in order.
 */
#include "suggest/history_store.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/file_contents.h"
#include "suggest/state_folder.h"

namespace sousuo::suggest {
namespace {

// Only ASCII letters are folded; every other byte, each byte of a UTF-8 character included, must
// match exactly.
char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char a, char b) { return lowered(a) == lowered(b); }) != text.end();
}

bool recordable(std::string_view text) {
    return !text.empty() && text.size() <= HistoryStore::MaxEntryBytes &&
           text.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

std::vector<std::string> HistoryStore::parse(std::string_view contents) {
    std::vector<std::string> entries;
    // Reading stops once MaxEntries are kept; skipped lines do not count toward that.
    while (!contents.empty() && entries.size() < MaxEntries) {
        const std::size_t end = contents.find('\n');
        const std::string_view line = contents.substr(0, end);
        // With no line break left, the rest is the last line, so a file without a final newline
        // loses nothing.
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        if (!recordable(line)) continue;
        // A repeated line keeps only its first, newest position.
        if (std::find(entries.begin(), entries.end(), line) != entries.end()) continue;
        entries.emplace_back(line);
    }
    return entries;
}

std::string HistoryStore::serialize(const std::vector<std::string>& entries) {
    std::string out;
    for (const std::string& entry : entries) out += entry + '\n';
    return out;
}

void HistoryStore::load() {
    entries_.clear();
    if (path_.empty()) return;
    const FileContents file = readFileContents(path_, MaxFileSize);
    if (file.status == ReadStatus::read) entries_ = parse(file.bytes);
}

void HistoryStore::record(std::string_view utf8) {
    if (!recordable(utf8)) return;
    // Erasing before inserting moves a repeated search to the front: [b, a] recording a gives [a,
    // b].
    std::erase(entries_, utf8);
    entries_.insert(entries_.begin(), std::string(utf8));
    // At most one entry was added, so only the oldest one can fall off.
    if (entries_.size() > MaxEntries) entries_.resize(MaxEntries);
    save();
}

void HistoryStore::remove(std::string_view utf8) {
    // Nothing is written when the entry was not there.
    if (std::erase(entries_, utf8) != 0) save();
}

void HistoryStore::clear() {
    entries_.clear();
    save();
}

std::vector<std::string> HistoryStore::matches(std::string_view typed, std::size_t limit) const {
    std::vector<std::string> found;
    if (typed.empty()) return found;
    for (const std::string& entry : entries_) {
        if (found.size() == limit) break;
        // The limit is checked before each entry, so a limit of 0 returns nothing.
        if (entry != typed && containsIgnoringCase(entry, typed)) found.push_back(entry);
    }
    return found;
}

void HistoryStore::save() const {
    if (path_.empty()) return;
    makePrivateFolderOf(path_);
    const std::string contents = serialize(entries_);
    if (replaceFileContents(path_, contents, {}, std::nullopt, FileAccess::ownerOnly)) return;
    // Something that is no regular file of ours stands at the path (a FIFO, a read-only file): it
    // goes, and the history takes its place. An empty folder goes too; a full one stays, and the
    // history lives on in memory for this run.
    std::error_code ignored;
    // remove returns false when nothing was removed, and then no second write is tried.
    if (std::filesystem::remove(std::filesystem::path(path_), ignored)) {
        replaceFileContents(path_, contents, {}, std::nullopt, FileAccess::ownerOnly);
    }
}

}  // namespace sousuo::suggest
