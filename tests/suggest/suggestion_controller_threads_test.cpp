/*
 * Drives SuggestionController through fakes: a list window, a fetcher that answers from tables,
 * and a clock the test moves by hand. Fetches run on real threads from newThread. A worker's
 * result reaches the window side only through the setup's post function, which queues it.
 * runPosted waits for that queue and runs the queued work on the test thread, so each test chooses
 * the moment an answer lands. after() moves the clock and then fires the timer the controller
 * asked for, as the window's timer would. The tests cover history shown at once, server rows added
 * later, keyboard walking, stale answers, when nothing is sent, fetch budgets and caching,
 * charsets, clicks and removing history.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/charset.h"
#include "search/query_encoding.h"
#include "suggest/response_reader.h"
#include "suggest/suggestion_controller.h"
#include "wait_for.h"

namespace sousuo::suggest {
namespace {

using std::chrono::milliseconds;
using Strings = std::vector<std::string>;
using testing::waitFor;

const std::string Prefix = "http://suggest.test/?wd=";

// The fetcher's tables are keyed by this address: the prefix plus the percent-encoded bytes of the
// text. A request built any other way finds no body and gives no rows.
Text addressFor(const std::string& text) {
    return Prefix + percentEncode(Bytes(text.begin(), text.end()));
}

// The list window as the user would see it, and the timer the controller asked for.
class FakeView : public SuggestionView {
public:
    // History rows get an "h:" mark, so one list of strings shows both kinds of row in their
    // order.
    void showList(const std::vector<Row>& rows, std::optional<std::size_t> chosen) override {
        shown.clear();
        for (const Row& row : rows) shown.push_back((row.history ? "h:" : "") + row.text);
        selected = chosen;
    }
    // Both are cleared, so an empty `shown` means the list is hidden.
    void hideList() override {
        shown.clear();
        selected.reset();
    }
    void setFieldText(const std::string& utf8) override { field = utf8; }
    // Only the delay is kept; nothing fires it, and the tests call timerFired through after().
    void startTimer(milliseconds delay) override { timer = delay; }

    Strings shown;
    std::optional<std::size_t> selected;
    std::string field;
    std::optional<milliseconds> timer;
};

// Answers from a table, and the budget each request was asked within.
class TableFetcher : public Fetcher {
public:
    // An address with no body gives empty Bytes, which the tests use as a silent server.
    Bytes fetch(const Text& address) override {
        const std::lock_guard lock(mutex_);
        asked.push_back(address);
        const auto found = bodies.find(address);
        return found == bodies.end() ? Bytes{} : Bytes(found->second.begin(), found->second.end());
    }
    // The budget is recorded and the lock released before fetch is called, because fetch takes the
    // same non-recursive mutex again and would block on it.
    Fetched fetchWithin(const Text& address, FetchBudget budget) override {
        std::string contentType;
        {
            const std::lock_guard lock(mutex_);
            budgets.emplace_back(budget.time, budget.size);
            if (const auto found = contentTypes.find(address); found != contentTypes.end()) {
                contentType = found->second;
            }
        }
        return {fetch(address), contentType};
    }
    // Returns a copy made under the lock, since a worker thread may be appending at the same time.
    Strings askedSoFar() {
        const std::lock_guard lock(mutex_);
        return asked;
    }

    // Guards `asked` and `budgets`; the tests lock it themselves before reading `budgets`.
    std::mutex mutex_;
    std::map<Text, std::string> bodies;
    std::map<Text, std::string> contentTypes;
    Strings asked;
    // One pair per fetchWithin call: the budget's time and its size.
    std::vector<std::pair<milliseconds, std::size_t>> budgets;
};

class SuggestionControllerTest : public ::testing::Test {
protected:
    // Two answers are ready: "we" gives three rows and "a" gives one.
    SuggestionControllerTest() {
        fetcher_.bodies[addressFor("we")] = R"(["we",["weather","web","wechat"]])";
        fetcher_.bodies[addressFor("a")] = R"(["a",["ab"]])";
    }

    // The clock reads clockMs_, so time moves only when a test moves it; runSearch records each
    // search the controller starts.
    SuggestionController::Setup setup() {
        return {.urlPrefix = Prefix,
                .stateFolder = {},
                .runSearch = [this](const std::string& text) { searched_.push_back(text); },
                .clock = [this] { return Pacing::Time{} + milliseconds(clockMs_.load()); },
                .post =
                    [this](std::function<void()> work) {
                        // post is called from the worker thread, so the queue is guarded.
                        const std::lock_guard lock(postedMutex_);
                        posted_.push_back(std::move(work));
                    },
                .startThread = newThread};
    }
    // Runs what the worker posted to the window thread, once `count` results have come.
    void runPosted(std::size_t count = 1) {
        // If waitFor gives false, the ASSERT fails the test and leaves this helper before anything
        // runs.
        ASSERT_TRUE(waitFor([&] {
            const std::lock_guard lock(postedMutex_);
            return posted_.size() >= count;
        }));
        // The queue is swapped out under the lock and its work run after the lock is released, so
        // a worker can post again while that work runs.
        std::deque<std::function<void()>> work;
        {
            const std::lock_guard lock(postedMutex_);
            work.swap(posted_);
        }
        for (auto& w : work) w();
    }
    // Moves the clock first, so the controller sees the later time when its timer fires.
    void after(int ms) {
        clockMs_ += ms;
        controller_.timerFired();
    }

    // Milliseconds after Pacing::Time{}, read by the clock function; it is atomic so any thread
    // reading the clock sees the test's updates.
    std::atomic<int> clockMs_{10'000};
    TableFetcher fetcher_;
    FakeView view_;
    Strings searched_;
    std::mutex postedMutex_;
    std::deque<std::function<void()>> posted_;
    // Declared last: members are built in declaration order, so the view, the fetcher and the
    // queue that setup() refers to already exist.
    SuggestionController controller_{view_, fetcher_, setup()};
};

// History matches are shown at once, before any fetch; the server's rows are added below them when
// the answer is run.
TEST_F(SuggestionControllerTest, HistoryAtOnceServerRowsAfterAndTheKeyboardWalksThem) {
    controller_.searchRan("the web");
    controller_.textChanged("we");  // the first key after a pause asks at once
    EXPECT_EQ(view_.shown, (Strings{"h:the web"}));
    runPosted();
    EXPECT_EQ(fetcher_.askedSoFar(), (Strings{addressFor("we")}));
    EXPECT_EQ(view_.shown, (Strings{"h:the web", "weather", "web", "wechat"}));

    // The first down selects the history row (row 0) and the second selects "weather" (row 1),
    // putting its text in the field.
    EXPECT_TRUE(controller_.keyPressed(ListKey::down));
    EXPECT_TRUE(controller_.keyPressed(ListKey::down));
    EXPECT_EQ(view_.field, "weather");
    EXPECT_EQ(view_.selected, 1u);
    controller_.textChanged(view_.field);  // the field's own report of the row put in it
    // The echo of the row's own text is not taken as new typing, so the selection stays.
    EXPECT_EQ(view_.selected, 1u);
    EXPECT_TRUE(controller_.keyPressed(ListKey::escape));
    EXPECT_EQ(view_.field, "we");
    // The first escape restored the typed text; the second hides the list.
    EXPECT_TRUE(controller_.keyPressed(ListKey::escape));
    EXPECT_TRUE(view_.shown.empty());
    EXPECT_FALSE(controller_.keyPressed(ListKey::down));  // no list: the field's key
}

// "a" at 10,000 ms asks at once. "we" follows 20 ms later, inside the burst, so it must wait until
// 100 ms after that first ask: 100 − 20 = 80 ms of timer.
TEST_F(SuggestionControllerTest, AnAnswerForAnOlderTextIsDroppedAndTheNewestWaitsForQuiet) {
    controller_.textChanged("a");
    clockMs_ += 20;
    controller_.textChanged("we");  // within a burst: asks after quiet
    ASSERT_TRUE(view_.timer);
    EXPECT_EQ(*view_.timer, milliseconds(80));
    runPosted();  // the answer for "a"
    // This answer was asked for "a", an older text than "we", so nothing is shown.
    EXPECT_TRUE(view_.shown.empty());
    // The clock reaches the due time, the timer fires, and "we" is asked.
    after(80);
    runPosted();
    EXPECT_EQ(view_.shown, (Strings{"weather", "web", "wechat"}));
}

// "example.com" is an address and is not sent, yet the history row that starts with it is shown.
TEST_F(SuggestionControllerTest, NothingIsSentWhenOffForAddressesOrWhileComposingYetHistoryWorks) {
    controller_.searchRan("example.com/a");
    controller_.textChanged("example.com");
    EXPECT_EQ(view_.shown, (Strings{"h:example.com/a"}));

    controller_.setRemoteSuggestions(false);
    controller_.textChanged("we");
    // No fetch happens here; the empty check below covers both this case and the composing case.
    after(500);

    controller_.setRemoteSuggestions(true);
    controller_.compositionChanged(true);
    controller_.textChanged("a");                         // committed while the composition goes on
    EXPECT_FALSE(controller_.keyPressed(ListKey::down));  // the input method's
    EXPECT_TRUE(view_.shown.empty());
    after(500);
    EXPECT_TRUE(fetcher_.askedSoFar().empty());

    controller_.compositionChanged(false);  // the committed text counts now
    // Once composing ends the waiting text is asked at once, so one posted result follows.
    runPosted();
    EXPECT_EQ(fetcher_.askedSoFar(), (Strings{addressFor("a")}));
}

TEST_F(SuggestionControllerTest, EachAskHasTheBudgetASilentServerGivesNoRowsAnAnswerLastsAMinute) {
    // The body is moved out before its entry is erased, and put back later for the second ask.
    const auto answer = std::move(fetcher_.bodies[addressFor("we")]);
    fetcher_.bodies.erase(addressFor("we"));  // silent, late or too large: the fetch gives nothing
    controller_.textChanged("we");
    runPosted();
    EXPECT_TRUE(view_.shown.empty());

    fetcher_.bodies[addressFor("we")] = answer;
    // Closing hides the list, and the extra second lets the next key come after a pause, so it
    // asks at once.
    controller_.close();
    clockMs_ += 1000;
    controller_.textChanged("we");
    runPosted();
    EXPECT_EQ(view_.shown.size(), 3u);

    controller_.close();
    clockMs_ += 1000;
    controller_.textChanged("we");  // from the cache, at once
    EXPECT_EQ(view_.shown.size(), 3u);
    // Two fetches: the silent one and the real answer. The empty answer was not cached, since the
    // second "we" fetched again; the third was served without a fetch.
    EXPECT_EQ(fetcher_.askedSoFar().size(), 2u);
    // Worker threads wrote `budgets`, so it is read under the fetcher's lock.
    const std::lock_guard lock(fetcher_.mutex_);
    EXPECT_EQ(fetcher_.budgets, (std::vector<std::pair<milliseconds, std::size_t>>(
                                    2, {AnswerBudget, MaxResponseSize})));
}

// The body is GBK bytes and its header names GBK, while the row shown is UTF-8, so the content
// type the fetcher reports reaches the reader.
TEST_F(SuggestionControllerTest, AnAnswerIsReadInTheCharsetItsServerNames) {
    const std::string weather = "\xE5\xA4\xA9\xE6\xB0\x94";  // UTF-8
    const Bytes gbk = convertEncoding(bytesOf(R"(["t",[")" + weather + R"("]])"), "UTF-8", "GBK");
    fetcher_.bodies[addressFor("t")] = std::string(gbk.begin(), gbk.end());
    fetcher_.contentTypes[addressFor("t")] = "text/javascript; charset=GBK";
    controller_.textChanged("t");
    runPosted();
    EXPECT_EQ(view_.shown, (Strings{weather}));
}

TEST_F(SuggestionControllerTest, AClickedRowIsSearchedAndAHistoryRowCanBeRemoved) {
    controller_.searchRan("weekend");
    controller_.textChanged("we");
    runPosted();
    // Rows are h:weekend, weather, web, wechat, so row 2 is "web".
    controller_.rowClicked(2);
    EXPECT_EQ(view_.field, "web");
    EXPECT_EQ(searched_, (Strings{"web"}));
    controller_.searchRan("web");  // the search the click ran reports back
    EXPECT_TRUE(view_.shown.empty());
    EXPECT_EQ(controller_.history().entries(), (Strings{"web", "weekend"}));

    clockMs_ += 1000;
    controller_.textChanged("we");  // the cached answer: both history rows and the server's
    // "web" is now a history row, so the server's copy of it is left out.
    EXPECT_EQ(view_.shown, (Strings{"h:web", "h:weekend", "weather", "wechat"}));
    controller_.keyPressed(ListKey::down);
    controller_.keyPressed(ListKey::down);
    EXPECT_TRUE(controller_.keyPressed(ListKey::shiftDelete));
    EXPECT_EQ(controller_.history().entries(), (Strings{"web"}));
    EXPECT_EQ(view_.field, "we");
    // After the removal nothing is selected, so two downs reach "weather", a server row.
    controller_.keyPressed(ListKey::down);
    controller_.keyPressed(ListKey::down);
    EXPECT_FALSE(controller_.keyPressed(ListKey::shiftDelete));  // a server's row stays
}

}  // namespace
}  // namespace sousuo::suggest
