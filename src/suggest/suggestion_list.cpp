/*
 * Holds the suggestion list's state under the query field. typed() starts a new generation holding
 * up to MaxHistoryRows history rows, and addRemote() appends server rows only for the current
 * generation, and only once. down() and up() move the selection and return the text the field
 * should show. escape(), removeSelectedHistory() and close() clear the selection; close() also
 * clears the rows and bumps the generation.
 */
#include "suggest/suggestion_list.h"

#include <algorithm>

namespace sousuo::suggest {

std::uint64_t SuggestionList::typed(std::string text,
                                    const std::vector<std::string>& historyMatches) {
    typed_ = std::move(text);
    rows_.clear();
    for (const std::string& match : historyMatches) {
        if (rows_.size() == MaxHistoryRows) break;
        rows_.push_back({match, true});
    }
    selected_.reset();
    // Empty typed text leaves the list closed even when history rows were found, because open()
    // needs both open_ and rows.
    open_ = !typed_.empty();
    remoteArrived_ = false;
    return ++generation_;
}

bool SuggestionList::addRemote(std::uint64_t generation, const std::vector<std::string>& rows) {
    // Stale answers are refused: if typed() returned 5 and then 6, an answer for 5 changes
    // nothing.
    if (generation != generation_ || !open_ || remoteArrived_) return false;
    remoteArrived_ = true;
    for (const std::string& text : rows) {
        if (rows_.size() == MaxRows) break;
        // Skips a server row equal to a history row or to an earlier server row, so "abc" shown
        // once from history stays one row.
        if (std::any_of(rows_.begin(), rows_.end(), [&](const Row& r) { return r.text == text; })) {
            continue;
        }
        rows_.push_back({text, false});
    }
    return true;
}

const std::string& SuggestionList::down() {
    if (open()) {
        if (!selected_) {
            selected_ = 0;
        } else if (*selected_ + 1 < rows_.size()) {
            ++*selected_;
        }
    }
    return fieldText();
}

const std::string& SuggestionList::up() {
    if (open() && selected_) {
        if (*selected_ == 0) {
            selected_.reset();
        } else {
            --*selected_;
        }
    }
    return fieldText();
}

SuggestionList::EscapeResult SuggestionList::escape() {
    if (selected_) {
        selected_.reset();
        return EscapeResult::restoredTyped;
    }
    close();
    return EscapeResult::closed;
}

std::optional<std::string> SuggestionList::removeSelectedHistory() {
    if (!selected_ || !rows_[*selected_].history) return std::nullopt;
    std::string text = std::move(rows_[*selected_].text);
    // Erasing shifts later rows up, so the selection is reset rather than left pointing at a moved
    // row.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(*selected_));
    selected_.reset();
    return text;
}

void SuggestionList::close() {
    rows_.clear();
    selected_.reset();
    open_ = false;
    // Bumping the generation makes any answer still on its way fail the check in addRemote().
    ++generation_;
}

}  // namespace sousuo::suggest
