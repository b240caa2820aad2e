#pragma once
// What a platform gives the suggestions: its native list window under the query field, the field
// itself, and a timer on the window thread. Window thread.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "suggest/suggestion_list.h"

namespace sousuo::suggest {

class SuggestionView {
public:
    virtual ~SuggestionView() = default;

    /// Shows the list under the query field (above it when there is no room below on its
    /// monitor), or updates the one shown, with the selected row marked. Never takes the focus
    /// from the field.
    virtual void showList(const std::vector<Row>& rows, std::optional<std::size_t> selected) = 0;
    virtual void hideList() = 0;
    /// Puts the text (UTF-8) in the query field with the caret at its end.
    virtual void setFieldText(const std::string& utf8) = 0;
    /// Calls SuggestionController::timerFired once, after the delay; a new call replaces the
    /// waiting one.
    virtual void startTimer(std::chrono::milliseconds delay) = 0;
};

}  // namespace sousuo::suggest
