// The longest stall of the window thread's main loop during searches, with the content server
// answering after 300 ms and with it stalled.
//
// The search command and the completed navigation run on a GLib main loop as they do in the
// program (the navigation completes 100 ms after it was asked for), with the program's picture
// thread downloading over libcurl from a loopback server and its writes handed to the loop's
// thread. The loop is run by hand so that the longest time spent in its handlers at once (the
// longest the loop could not take a key or a drag because of our own work) is told apart from the
// time it waits for something to do. A 1 ms timer source on the loop also records the longest gap
// between two of its runs; that gap includes the machine's scheduling, so it is shown beside the
// gap of the same loop without searches. The peer column is the same searches with the pictures
// downloaded on the loop's own thread, as a handler that fetched them itself would.
//
//   search_stall [ROUNDS]
//
// sousuo's figures are the medians over ROUNDS runs (3 unless given), the spread that of its
// longest dispatch over the rounds (bench/spread.h, which also gives the verdict); the peer runs
// once.
//
// Output, per server:
//   stall-late-300ms  <ours ms>  <peer ms>  <ours/peer>  <spread>  goal<=20ms  <verdict>
//     timer gaps (ms): sousuo <ms>, on the loop's thread <ms>, loop without searches <ms>
//   stall-stalled     ...

#include <glib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gtk/window_thread.h"
#include "program/app_context.h"
#include "remote/picture_download_thread.h"
#include "search/results_browser.h"
#include "search/search_command.h"
#include "spread.h"
#include "test_http_server.h"
#include "transport/curl_fetcher.h"

namespace {

using namespace sousuo;
using testing::Reply;
using testing::TestHttpServer;

constexpr double GoalMs = 20.0;
constexpr guint SearchIntervalMs = 400;
constexpr guint NavigationMs = 100;

// The window's properties in memory; calls from other threads are handed to the loop's thread
// and wait there, as the real window's are.
class LoopWindow : public WindowAccess {
public:
    PropertyValue readProperty(Control control, int index) override {
        PropertyValue value;
        runOnWindowThread([&] {
            const auto found = values_.find({control, index});
            if (found != values_.end()) value = found->second;
        });
        return value;
    }
    void writeProperty(Control control, int index, const PropertyValue& value) override {
        runOnWindowThread([&] { values_[{control, index}] = value; });
    }
    std::intptr_t windowHandleOf(Control) override { return 1; }
    std::intptr_t sendMessageTo(Control, std::uint32_t, std::intptr_t, std::intptr_t) override {
        return 0;
    }

private:
    std::map<std::pair<Control, int>, PropertyValue> values_;
};

// A results browser whose every navigation completes a little later on the loop.
class LoopDesktop : public Desktop {
public:
    AppContext* context = nullptr;

    LoopDesktop() = default;
    LoopDesktop(const LoopDesktop&) = delete;
    LoopDesktop& operator=(const LoopDesktop&) = delete;
    // A completion still to come must not reach the next measurement's loop.
    ~LoopDesktop() override {
        while (g_source_remove_by_user_data(this)) {
        }
    }

    void navigateBrowser(const Text&, NavigationOrigin) override {
        g_timeout_add(NavigationMs, complete, this);
    }
    void prepareBrowser() override {}
    bool createTipWindow(bool) override { return true; }
    void addTipTool(std::intptr_t, const Text&, bool) override {}
    void showMessageBox(const Text&, const Text&) override {}
    bool openUri(const std::string&) override { return true; }
    std::vector<Rect> monitors() override { return {Rect{0, 0, 1280, 1024}}; }
    std::vector<Rect> workAreas() override { return monitors(); }
    double windowScale() override { return 1.0; }
    void endProgram(int) override {}

private:
    static gboolean complete(gpointer self) {
        onBrowserNavigateComplete(*static_cast<LoopDesktop*>(self)->context);
        return G_SOURCE_REMOVE;
    }
};

// The pictures fetched and written right where they are asked for, on the loop's thread.
class OnThreadPictures : public PictureDownloads {
public:
    OnThreadPictures(Fetcher& fetcher, WindowAccess& window) : fetcher_(fetcher), window_(window) {}

protected:
    void requestPicture(Control control, const Text& address) override {
        writeBytes(window_, control, prop::picture, fetcher_.fetch(address));
    }

private:
    Fetcher& fetcher_;
    WindowAccess& window_;
};

struct Run {
    AppContext* context = nullptr;
    int searchesLeft = 0;
    bool running = true;
    gint64 lastTickUs = 0;
    gint64 longestGapUs = 0;
};

struct Stalls {
    double dispatchMs = 0;  // the longest time the loop spent in its handlers at once
    double gapMs = 0;       // the longest gap between two runs of the 1 ms timer
    std::vector<double> roundsDispatchMs;  // dispatchMs of every round, for the spread
};

gboolean tick(gpointer data) {
    auto* run = static_cast<Run*>(data);
    const gint64 now = g_get_monotonic_time();
    if (run->lastTickUs != 0) {
        run->longestGapUs = std::max(run->longestGapUs, now - run->lastTickUs);
    }
    run->lastTickUs = now;
    return G_SOURCE_CONTINUE;
}

gboolean search(gpointer data) {
    auto* run = static_cast<Run*>(data);
    if (run->searchesLeft <= 0) return G_SOURCE_REMOVE;
    runSearch(*run->context);
    return --run->searchesLeft > 0 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

gboolean quit(gpointer data) {
    static_cast<Run*>(data)->running = false;
    return G_SOURCE_REMOVE;
}

// The main loop taken apart, so that the time in its handlers is told from the time it waits for
// something to do; the longest dispatch in microseconds. The gap between timer runs includes both,
// and whatever else the machine makes this thread wait for.
gint64 loopUntilQuit(const bool& running) {
    GMainContext* context = g_main_context_default();
    g_main_context_acquire(context);
    std::vector<GPollFD> fds(16);
    gint64 longest = 0;
    while (running) {
        gint priority = 0;
        g_main_context_prepare(context, &priority);
        gint timeout = -1;
        gint count = 0;
        while ((count = g_main_context_query(context, priority, &timeout, fds.data(),
                                             static_cast<gint>(fds.size()))) >
               static_cast<gint>(fds.size())) {
            fds.resize(static_cast<std::size_t>(count));
        }
        g_poll(fds.data(), static_cast<guint>(count), timeout);
        if (g_main_context_check(context, priority, fds.data(), count)) {
            const gint64 start = g_get_monotonic_time();
            g_main_context_dispatch(context);
            longest = std::max(longest, g_get_monotonic_time() - start);
        }
    }
    g_main_context_release(context);
    return longest;
}

// Ends the picture thread while the loop keeps running, so that a write it is handing over still
// finds the loop.
void endWhileLooping(std::optional<PictureDownloadThread>& pictures) {
    pictures->stop();
    std::atomic<bool> ended{false};
    std::thread ender([&] {
        pictures.reset();
        ended = true;
    });
    while (!ended) {
        g_main_context_iteration(nullptr, FALSE);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ender.join();
}

// `searches` searches, one every SearchIntervalMs, then `settleMs` more.
Stalls measure(const Reply& picture, bool pictureThread, int searches, guint settleMs) {
    std::optional<TestHttpServer> server(std::in_place);
    server->on("/sousuo/sousuo1.jpg", picture);
    server->on("/sousuo/sousuo2.jpg", picture);

    CurlFetcher fetcher;
    LoopWindow window;
    LoopDesktop desktop;
    std::optional<PictureDownloadThread> thread;
    OnThreadPictures onThread(fetcher, window);
    PictureDownloads* pictures = &onThread;
    if (pictureThread) pictures = &thread.emplace(fetcher, window);
    AppContext context(window, desktop, fetcher, *pictures);
    context.addresses = {server->url(), "http://127.0.0.1:9/search?word=", ""};
    desktop.context = &context;
    window.writeProperty(Control::queryEdit, prop::text, Text("abc"));

    Run run{&context, searches};
    g_timeout_add(1, tick, &run);
    g_timeout_add(SearchIntervalMs, search, &run);
    g_timeout_add(SearchIntervalMs * static_cast<guint>(std::max(searches, 1)) + settleMs, quit,
                  &run);
    const gint64 longestDispatch = loopUntilQuit(run.running);
    // The timer, and a search not yet made when a stalled one held the loop past the end.
    while (g_source_remove_by_user_data(&run)) {
    }

    if (thread) {
        // The stalled replies end with the server, so the thread's download comes back now.
        thread->stop();
        server.reset();
        endWhileLooping(thread);
    }
    const double dispatchMs = static_cast<double>(longestDispatch) / 1000.0;
    return {dispatchMs, static_cast<double>(run.longestGapUs) / 1000.0, {dispatchMs}};
}

bool report(const char* name, const Stalls& ours, const Stalls& peer, const Stalls& idle) {
    const auto spread = bench::spreadOf(ours.roundsDispatchMs);
    const char* result = bench::verdict(spread, GoalMs);
    std::printf("%-22s %8.1f  %8.1f  %6.4f  %s  goal<=20ms  %s\n", name, ours.dispatchMs,
                peer.dispatchMs, ours.dispatchMs / peer.dispatchMs,
                bench::spreadText(spread, 1).c_str(), result);
    std::printf(
        "  timer gaps (ms): sousuo %.1f, on the loop's thread %.1f, loop without searches "
        "%.1f\n",
        ours.gapMs, peer.gapMs, idle.gapMs);
    std::fflush(stdout);
    return std::string(result) == "pass";
}

// The median over `rounds` measurements, of each figure on its own: a round in which the machine
// happened to take the thread away does not decide the result.
Stalls medianOf(int rounds, const Reply& picture, bool pictureThread, int searches,
                guint settleMs) {
    std::vector<double> dispatch;
    std::vector<double> gap;
    for (int round = 0; round < rounds; ++round) {
        const Stalls stalls = measure(picture, pictureThread, searches, settleMs);
        dispatch.push_back(stalls.dispatchMs);
        gap.push_back(stalls.gapMs);
    }
    return {bench::median(dispatch), bench::median(gap), dispatch};
}

}  // namespace

int main(int argc, char** argv) {
    gtk::markWindowThread();
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const Reply late = Reply::ok(std::string(2048, 'p')).after(std::chrono::milliseconds(300));
    const Reply stalled = Reply::silence();

    const Stalls lateOurs = medianOf(rounds, late, true, 10, 1500);
    const Stalls latePeer = measure(late, false, 3, 1000);
    const Stalls lateIdle = medianOf(rounds, late, true, 0, 4000);
    bool pass = report("stall-late-300ms", lateOurs, latePeer, lateIdle);
    // On the loop's thread a stalled picture holds it for the download's stall time-out, twice a
    // search: one search shows it.
    const Stalls stalledOurs = medianOf(rounds, stalled, true, 10, 1000);
    const Stalls stalledPeer = measure(stalled, false, 1, 200);
    const Stalls stalledIdle = medianOf(rounds, stalled, true, 0, 4000);
    pass = report("stall-stalled", stalledOurs, stalledPeer, stalledIdle) && pass;
    return pass ? 0 : 1;
}
