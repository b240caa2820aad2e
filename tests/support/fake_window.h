#pragma once
// Test doubles for the window, the desktop and the downloads. They share one log, so a test can
// check the order of property writes, downloads, navigations and tips across all three.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/window_model.h"
#include "core/desktop.h"
#include "core/fetcher.h"
#include "core/picture_downloads.h"
#include "core/window_access.h"
#include "fake_native_window.h"
#include "program/app_context.h"

namespace sousuo::testing {

/// One ordered record of everything the fakes saw; safe to append from several threads.
class EventLog {
public:
    void add(std::string entry);
    std::vector<std::string> entries() const;
    /// Entries that start with the prefix, in order.
    std::vector<std::string> matching(const std::string& prefix) const;
    /// Everything but the property reads, in order.
    std::vector<std::string> actions() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
};

/// The program's window model over a fake platform window (fake_native_window.h), so that the
/// property rules are the real ones. Every call runs at once on the calling thread, one at a time,
/// as if on the window thread. Logs "write <control>.<index>=<value as it reads back>",
/// "read <control>.<index>", "message <control> <msg> <first> <second>" and "fatal <message>".
/// Pictures are logged as "write searchButton.10=<n> bytes".
class FakeWindow : public WindowAccess {
public:
    explicit FakeWindow(EventLog& log);

    PropertyValue readProperty(Control control, int index) override;
    void writeProperty(Control control, int index, const PropertyValue& value) override;
    std::intptr_t windowHandleOf(Control control) override;
    std::intptr_t sendMessageTo(Control control, std::uint32_t message, std::intptr_t first,
                                std::intptr_t second) override;

    /// Direct access for tests (not logged), through the model.
    void set(Control control, int index, PropertyValue value);
    PropertyValue get(Control control, int index) const;
    std::int32_t getInt(Control control, int index) const;
    Text getText(Control control, int index) const;
    Bytes getBytes(Control control, int index) const;

    /// A handle of 0 means "no native window" for that control.
    void setHandle(Control control, std::intptr_t handle);

private:
    EventLog& log_;
    std::mutex mutex_;       // held while a call runs "on the window thread"
    std::mutex writeMutex_;  // held from a write to its log entry
    FakeNativeWindow native_;
    mutable WindowModel model_;  // a read through it changes nothing
};

/// Desktop double: logs "navigate <address>" ("navigate for the page <address>"),
/// "prepare-browser", "tip-window balloon=<0|1>", "tip <handle> <text>", "message-box
/// <title>|<text>", "open <uri>", "end <code>".
class FakeDesktop : public Desktop {
public:
    explicit FakeDesktop(EventLog& log) : log_(log) {}

    void navigateBrowser(const Text& address, NavigationOrigin origin) override;
    void prepareBrowser() override { log_.add("prepare-browser"); }
    bool createTipWindow(bool balloon) override;
    void addTipTool(std::intptr_t controlHandle, const Text& text, bool centred) override;
    void showMessageBox(const Text& text, const Text& title) override;
    bool openUri(const std::string& uri) override;
    void endProgram(int exitCode) override;
    std::vector<Rect> monitors() override { return screens; }
    std::vector<Rect> workAreas() override { return usableAreas; }
    double windowScale() override { return scale; }

    bool tipWindowCreationFails = false;
    /// The style of the tip window once one has been created.
    std::optional<bool> tipWindowBalloon;
    int tipToolCount = 0;
    /// One 1280 x 1024 monitor unless a test says otherwise.
    std::vector<Rect> screens{Rect{0, 0, 1280, 1024}};
    /// No work area unless a test gives them: the expanded window is then never moved.
    std::vector<Rect> usableAreas;
    /// The window's scale: 1 unless a test puts the strip on a larger screen.
    double scale = 1.0;
    std::vector<Text> navigations;
    std::vector<NavigationOrigin> navigationOrigins;
    std::vector<std::string> openedUris;
    std::vector<int> endCodes;

private:
    EventLog& log_;
    std::mutex mutex_;
};

/// Download double: serves bodies by address (everything else is the empty buffer) and logs
/// "fetch <address>".
class FakeFetcher : public Fetcher {
public:
    explicit FakeFetcher(EventLog& log) : log_(log) {}
    Bytes fetch(const Text& address) override;
    void serve(const Text& address, Bytes body);

private:
    EventLog& log_;
    std::mutex mutex_;
    std::map<Text, Bytes> bodies_;
};

/// Picture double: downloads through the fetcher and writes through the window at once, on the
/// caller's thread, so the log shows each picture's fetch and write where it was asked for.
class FakePictureDownloads : public PictureDownloads {
public:
    FakePictureDownloads(Fetcher& fetcher, WindowAccess& window)
        : fetcher_(fetcher), window_(window) {}

protected:
    void requestPicture(Control control, const Text& address) override {
        writeBytes(window_, control, prop::picture, fetcher_.fetch(address));
    }

private:
    Fetcher& fetcher_;
    WindowAccess& window_;
};

inline constexpr const char* TestContentBase = "http://content.test";
inline constexpr const char* TestSearchPrefix = "https://search.test/baidu?&ie=utf-8&word=";

/// The fake window and desktop wired into a context with the test addresses. The context
/// downloads through the fake fetcher, or through the fetcher given (which outlives the app) from
/// the content server at contentBase; a given fetcher may pass on to the fake one. The search
/// button's pictures download through the same fetcher, at once.
struct FakeApp {
    FakeApp();
    explicit FakeApp(Fetcher& downloadThrough, const std::string& contentBase = TestContentBase);
    EventLog log;
    FakeWindow window{log};
    FakeDesktop desktop{log};
    FakeFetcher fetcher{log};
    FakePictureDownloads pictures;
    AppContext context;
};

}  // namespace sousuo::testing
