#pragma once
// The list under the query field: what was typed, the rows (the user's own past searches first,
// then the server's), the selection and the generation that ties late answers to the text they
// were asked for. The field always shows the selected row, or what was typed when none is
// selected, so Enter searches exactly what the user sees. Window thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sousuo::suggest {

struct Row {
    std::string text;  // UTF-8
    bool history = false;
    bool operator==(const Row&) const = default;
};

class SuggestionList {
public:
    static constexpr std::size_t MaxRows = 10;
    static constexpr std::size_t MaxHistoryRows = 3;

    /// The typed text changed: a new generation (answers asked for older texts are dropped), the
    /// history rows (at most MaxHistoryRows of `historyMatches`), no selection. Gives the new
    /// generation.
    std::uint64_t typed(std::string text, const std::vector<std::string>& historyMatches);
    /// The server's rows for the generation: appended after the rows shown, without the ones
    /// already there, up to MaxRows. Rows never move and the selection stays where it is. False
    /// (nothing changes) for another generation, a closed list, or a generation that has its rows.
    bool addRemote(std::uint64_t generation, const std::vector<std::string>& rows);

    /// Down: the next row (the last one stays); Up: the previous row, and from the first one back
    /// to what was typed. Nothing happens without rows. Gives the field's text.
    const std::string& down();
    const std::string& up();

    enum class EscapeResult : std::uint8_t { restoredTyped, closed };
    /// With a row selected, puts back what was typed; otherwise closes the list.
    EscapeResult escape();
    /// Removes the selected row when it is a history row; what was typed shows again. Gives the
    /// removed text, for the history store.
    std::optional<std::string> removeSelectedHistory();
    /// Closes: no rows, and every answer still on its way is dropped.
    void close();

    bool open() const { return open_ && !rows_.empty(); }
    const std::vector<Row>& rows() const { return rows_; }
    std::optional<std::size_t> selected() const { return selected_; }
    const std::string& typedText() const { return typed_; }
    /// The selected row's text, or what was typed.
    const std::string& fieldText() const { return selected_ ? rows_[*selected_].text : typed_; }
    std::uint64_t generation() const { return generation_; }

private:
    std::string typed_;
    std::vector<Row> rows_;
    std::optional<std::size_t> selected_;
    std::uint64_t generation_ = 0;
    bool open_ = false;
    bool remoteArrived_ = false;
};

}  // namespace sousuo::suggest
