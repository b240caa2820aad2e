#pragma once
// The suggestions under the query field, once for both platforms: the typed text goes through the
// sending rules and the pacing to a worker that asks the server; the answer comes back by value
// to the window thread and joins the user's own matching past searches in the list. The platform
// reports the field's text, composition and keys, and shows what the list model says.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/fetcher.h"
#include "core/newest_request_worker.h"
#include "suggest/history_store.h"
#include "suggest/pacing.h"
#include "suggest/settings_file.h"
#include "suggest/suggestion_list.h"
#include "suggest/suggestion_view.h"

namespace sousuo::suggest {

/// An answer slower than this is none (the fetch ends then): rows that arrive after the user has
/// read the list would only move under the pointer.
inline constexpr std::chrono::milliseconds AnswerBudget{800};
/// How long an answer is reused for the same text. Memory only.
inline constexpr std::chrono::seconds CacheLife{60};
/// Answers kept at most, so a long session's cache stays small.
inline constexpr std::size_t MaxCachedAnswers = 64;

enum class ListKey : std::uint8_t { down, up, escape, shiftDelete, tab };

class SuggestionController {
public:
    using Clock = std::function<Pacing::Time()>;
    /// Runs a search for the text (UTF-8) as Enter in the query field would.
    using RunSearch = std::function<void(const std::string& utf8)>;

    struct Setup {
        /// The server's address that the percent-encoded UTF-8 text is appended to; empty: no
        /// server.
        std::string urlPrefix;
        /// The state folder (state_folder.h); empty: history and setting in memory only.
        std::string stateFolder;
        RunSearch runSearch;
        /// Any thread.
        Clock clock = [] { return Pacing::Clock::now(); };
        WindowThreadPost post = postToWindowThread;
        ThreadStart startThread = newThread;
    };

    /// Reads the history and the setting. The view and the fetcher must outlive the controller.
    SuggestionController(SuggestionView& view, Fetcher& fetcher, Setup setup);

    /// The field's committed text (UTF-8) changed.
    void textChanged(const std::string& utf8);
    /// The input method started (true) or ended composing. While it composes no list shows and
    /// nothing is sent; the text committed meanwhile counts when the composition ends.
    void compositionChanged(bool composing);
    /// A key in the query field; true when the list took it (the field must not see it). Enter is
    /// not the list's: the field's text, which shows the selected row, is searched.
    bool keyPressed(ListKey key);
    /// A click on a row searches it.
    void rowClicked(std::size_t index);
    /// A search ran with the text (Enter, the button, the command line, a picked row): it joins
    /// the history and the list closes.
    void searchRan(const std::string& utf8);
    /// The list closes (reset, close, collapse, the strip lost the focus, a click elsewhere).
    void close();
    /// The view's timer (SuggestionView::startTimer) went off.
    void timerFired();

    bool remoteSuggestions() const { return settings_.remoteSuggestions; }
    /// The context menu's check item; saved. Off sends nothing from now on.
    void setRemoteSuggestions(bool on);
    /// The context menu's "clear the search history".
    void clearHistory();

    const SuggestionList& list() const { return list_; }
    const HistoryStore& history() const { return history_; }

private:
    struct Ask {
        std::uint64_t generation;
        std::string text;
    };
    struct Answer {
        std::uint64_t generation;
        std::string text;
        std::vector<std::string> rows;  // none for a late, large, failed or unreadable answer
    };
    struct Cached {
        Pacing::Time at;
        std::vector<std::string> rows;
    };

    Answer fetchAnswer(const Ask& ask);  // the worker thread
    void answerArrived(Answer answer);
    void askDue();
    void render();
    void putInField(const std::string& utf8);
    const std::vector<std::string>* cachedRows(const std::string& text);

    SuggestionView& view_;
    Fetcher& fetcher_;
    Setup setup_;
    std::string settingsPath_;
    Settings settings_;
    HistoryStore history_;
    SuggestionList list_;
    Pacing pacing_;
    std::map<std::string, Cached> cache_;
    bool composing_ = false;
    std::optional<std::string> heldWhileComposing_;
    bool puttingInField_ = false;
    // Declared last: stopped and joined before what its work uses goes.
    NewestRequestWorker<int, Ask, Answer> worker_;
};

}  // namespace sousuo::suggest
