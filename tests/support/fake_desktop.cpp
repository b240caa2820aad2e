/*
 * Each desktop action is kept in the fake's own lists, under mutex_ for tests to inspect, and is
 * also written as a line to the shared event log. FakeApp connects the pictures and the context to
 * the fake window, the fake desktop and a fetcher, then sets the test addresses.
 */
#include "fake_window.h"

namespace sousuo::testing {

void FakeDesktop::navigateBrowser(const Text& address, NavigationOrigin origin) {
    {
        const std::lock_guard lock(mutex_);
        navigations.push_back(address);
        navigationOrigins.push_back(origin);
    }
    log_.add((origin == NavigationOrigin::page ? "navigate for the page " : "navigate ") + address);
}

// The attempt is always logged, but the balloon setting is kept only when creation succeeds;
// tipWindowCreationFails chooses the outcome.
bool FakeDesktop::createTipWindow(bool balloon) {
    log_.add(std::string("tip-window balloon=") + (balloon ? "1" : "0") +
             (tipWindowCreationFails ? " failed" : ""));
    if (tipWindowCreationFails) return false;
    tipWindowBalloon = balloon;
    return true;
}

void FakeDesktop::addTipTool(std::intptr_t controlHandle, const Text& text, bool centred) {
    log_.add("tip " + std::to_string(controlHandle) + " " + text + (centred ? " centred" : ""));
    ++tipToolCount;
}

void FakeDesktop::showMessageBox(const Text& text, const Text& title) {
    log_.add("message-box " + title + "|" + text);
}

bool FakeDesktop::openUri(const std::string& uri) {
    {
        const std::lock_guard lock(mutex_);
        openedUris.push_back(uri);
    }
    log_.add("open " + uri);
    return true;
}

void FakeDesktop::endProgram(int exitCode) {
    {
        const std::lock_guard lock(mutex_);
        endCodes.push_back(exitCode);
    }
    log_.add("end " + std::to_string(exitCode));
}

// Logged before the lock is taken; an address that was never served gives empty Bytes.
Bytes FakeFetcher::fetch(const Text& address) {
    log_.add("fetch " + address);
    const std::lock_guard lock(mutex_);
    const auto found = bodies_.find(address);
    return found == bodies_.end() ? Bytes() : found->second;
}

void FakeFetcher::serve(const Text& address, Bytes body) {
    const std::lock_guard lock(mutex_);
    bodies_[address] = std::move(body);
}

// Downloads go through the app's own FakeFetcher.
FakeApp::FakeApp() : FakeApp(fetcher) {}

// pictures is built from the fetcher and the window, and the context from these and the desktop;
// the addresses are set after construction.
FakeApp::FakeApp(Fetcher& downloadThrough, const std::string& contentBase)
    : pictures(downloadThrough, window), context(window, desktop, downloadThrough, pictures) {
    context.addresses.contentBaseUrl = contentBase;
    context.addresses.searchUrlPrefix = TestSearchPrefix;
}

}  // namespace sousuo::testing
