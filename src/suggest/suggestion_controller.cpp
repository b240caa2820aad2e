/*
 * Coordinates the suggestion list for the window thread. textChanged fills the list from history
 * at once, then either takes cached rows or goes through Pacing to a timer or an immediate ask.
 * The worker fetches on its own thread, and answerArrived brings the rows back by value, caches
 * them and hands them to the list with the generation they were asked for. composing_,
 * heldWhileComposing_ and puttingInField_ filter field events that are not real typing.
 */
#include "suggest/suggestion_controller.h"

#include <utility>

#include "search/query_encoding.h"
#include "suggest/response_reader.h"
#include "suggest/sending_rules.h"

namespace sousuo::suggest {
namespace {

// An empty folder gives an empty path, which keeps the settings and history in memory only.
std::string pathIn(const std::string& folder, const char* name) {
    if (folder.empty()) return {};
#ifdef _WIN32
    return folder + "\\" + name;
#else
    return folder + "/" + name;
#endif
}

}  // namespace

// Members are initialized in declaration order: setup_ comes before the paths built from it, and
// worker_ is built last, once everything its callbacks use exists.
SuggestionController::SuggestionController(SuggestionView& view, Fetcher& fetcher, Setup setup)
    : view_(view),
      fetcher_(fetcher),
      setup_(std::move(setup)),
      settingsPath_(pathIn(setup_.stateFolder, "settings")),
      settings_(loadSettings(settingsPath_)),
      history_(pathIn(setup_.stateFolder, "history")),
      worker_(
          [this](const Ask& ask) { return fetchAnswer(ask); },
          postedToWindowThread<int, Answer>(
              [this](const int&, Answer answer) { answerArrived(std::move(answer)); }, setup_.post),
          setup_.startThread) {
    history_.load();
}

void SuggestionController::textChanged(const std::string& utf8) {
    // The field reports the row text that putInField wrote as a change of its own (at once, or
    // later on a toolkit that queues it): that is no typing.
    if (puttingInField_) return;
    if (composing_) {
        // Text committed while the input method goes on composing (or just before it reports the
        // end): taken up when the composition ends.
        heldWhileComposing_ = utf8;
        return;
    }
    // The field reporting the selected row's text back is no new typing.
    if (list_.selected() && utf8 == list_.fieldText()) return;
    const std::uint64_t generation =
        list_.typed(utf8, history_.matches(utf8, SuggestionList::MaxHistoryRows));
    const bool send = settings_.remoteSuggestions && !setup_.urlPrefix.empty() &&
                      sendVerdict(utf8) == SendVerdict::send;
    if (!send) {
        pacing_.cancel();
    } else if (const auto* rows = cachedRows(utf8)) {
        pacing_.cancel();
        list_.addRemote(generation, *rows);
    } else {
        const Pacing::Time now = setup_.clock();
        const Pacing::Time due = pacing_.keyTyped(now);
        if (due <= now) {
            askDue();
        } else {
            // Rounding up keeps the timer from firing before the ask is due; if it fires early
            // anyway, timerFired arms it again.
            view_.startTimer(std::chrono::ceil<std::chrono::milliseconds>(due - now));
        }
    }
    render();
}

void SuggestionController::compositionChanged(bool composing) {
    if (composing == composing_) return;
    composing_ = composing;
    if (composing) {
        close();
    } else if (heldWhileComposing_) {
        // exchange empties the held text before re-entering textChanged, so it is taken up only
        // once.
        textChanged(*std::exchange(heldWhileComposing_, std::nullopt));
    }
}

bool SuggestionController::keyPressed(ListKey key) {
    if (composing_) return false;  // the input method's keys
    if (key == ListKey::tab) {
        close();
        // Tab closes the list but is not consumed.
        return false;  // Tab still moves the focus
    }
    if (!list_.open()) return false;
    switch (key) {
        case ListKey::down:
            putInField(list_.down());
            break;
        case ListKey::up:
            putInField(list_.up());
            break;
        case ListKey::escape:
            if (list_.escape() == SuggestionList::EscapeResult::restoredTyped) {
                putInField(list_.typedText());
            }
            break;
        case ListKey::shiftDelete: {
            const auto removed = list_.removeSelectedHistory();
            // No history row was selected, so the key goes on to the field.
            if (!removed) return false;
            history_.remove(*removed);
            putInField(list_.typedText());
            break;
        }
        case ListKey::tab:
            break;
    }
    render();
    return true;
}

void SuggestionController::rowClicked(std::size_t index) {
    // Ignores clicks on a closed list or past the last row.
    if (!list_.open() || index >= list_.rows().size()) return;
    const std::string text = list_.rows()[index].text;
    putInField(text);
    if (setup_.runSearch) setup_.runSearch(text);
}

void SuggestionController::searchRan(const std::string& utf8) {
    history_.record(utf8);
    close();
}

void SuggestionController::close() {
    pacing_.cancel();
    list_.close();
    render();
}

void SuggestionController::timerFired() {
    if (!pacing_.due()) return;
    const Pacing::Time now = setup_.clock();
    if (pacing_.takeDue(now)) {
        // The ask carries the list's current generation and typed text, not those that scheduled
        // it.
        worker_.ask(0, {list_.generation(), list_.typedText()});
    } else {
        view_.startTimer(std::chrono::ceil<std::chrono::milliseconds>(*pacing_.due() - now));
    }
}

void SuggestionController::askDue() {
    if (pacing_.takeDue(setup_.clock())) worker_.ask(0, {list_.generation(), list_.typedText()});
}

void SuggestionController::setRemoteSuggestions(bool on) {
    settings_.remoteSuggestions = on;
    saveSettings(settingsPath_, settings_);
    // Turning suggestions off cancels a waiting ask but leaves the list as it is.
    if (!on) pacing_.cancel();
}

void SuggestionController::clearHistory() {
    history_.clear();
    close();
}

SuggestionController::Answer SuggestionController::fetchAnswer(const Ask& ask) {
    // The fetcher ends a late or large answer itself, so a slow server holds this worker no
    // longer than the budget.
    const Fetched answer = fetcher_.fetchWithin(
        setup_.urlPrefix + percentEncode(Bytes(ask.text.begin(), ask.text.end())),
        {AnswerBudget, MaxResponseSize});
    // The fetched bytes are viewed as characters without copying.
    const std::string_view body(reinterpret_cast<const char*>(answer.body.data()),
                                answer.body.size());
    return {ask.generation, ask.text, readSuggestions(body, answer.contentType)};
}

void SuggestionController::answerArrived(Answer answer) {
    // Empty answers are not cached, so a failed fetch is tried again on the same text.
    if (!answer.rows.empty()) {
        // When full, the cache is emptied outright. Example: with 64 entries, the 65th answer
        // clears the map and is then the only entry.
        if (cache_.size() >= MaxCachedAnswers) cache_.clear();
        cache_[answer.text] = {setup_.clock(), answer.rows};
    }
    // Renders only when addRemote reports a change.
    if (list_.addRemote(answer.generation, answer.rows)) render();
}

const std::vector<std::string>* SuggestionController::cachedRows(const std::string& text) {
    const auto found = cache_.find(text);
    if (found == cache_.end()) return nullptr;
    // Expiry is checked on lookup, and an expired entry is erased there.
    if (setup_.clock() - found->second.at > CacheLife) {
        cache_.erase(found);
        return nullptr;
    }
    return &found->second.rows;
}

void SuggestionController::render() {
    if (list_.open()) {
        view_.showList(list_.rows(), list_.selected());
    } else {
        view_.hideList();
    }
}

void SuggestionController::putInField(const std::string& utf8) {
    // The flag spans the call, so a textChanged the view sends from inside setFieldText is
    // ignored.
    puttingInField_ = true;
    view_.setFieldText(utf8);
    puttingInField_ = false;
}

}  // namespace sousuo::suggest
