// The hosted browser control against the loopback test server. Under Wine there is no page
// engine: a navigation sends its request and reports status texts and an error, never a
// completed page, so these tests look at what the control asks the server for and at the events.

#include "win32/browser/results_view.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "message_pump.h"
#include "search/query_encoding.h"
#include "test_http_server.h"
#include "win32/wide_text.h"

namespace sousuo::win32 {
namespace {

using testing::Reply;
using testing::TestHttpServer;

std::wstring wide(const std::string& ascii) { return widen(ascii, Utf8CodePage); }

int threadWindowCount() {
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND, LPARAM data) {
            ++*reinterpret_cast<int*>(data);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

// A strip-like window with the browser's host at its place, and a view wired the way the
// program wires it: the status text is kept and a new window navigates to the address it carries,
// or to the status text when it carries none.
class ResultsViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
    static void TearDownTestSuite() { OleUninitialize(); }

    void SetUp() override {
        window_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"strip", WS_POPUP | WS_CLIPCHILDREN,
                                  0, 0, 1142, 567, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        host_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 4, 33,
                                1136, 528, window_, nullptr, nullptr, nullptr);
        ASSERT_NE(host_, nullptr);
        view_ = std::make_unique<ResultsView>(
            host_,
            BrowserHandlers{
                .statusText =
                    [this](std::wstring_view text) {
                        statusTexts_.emplace_back(text);
                        lastStatusText_ = text;
                    },
                .newWindow =
                    [this](std::wstring_view address, bool) {
                        ++newWindows_;
                        view_->navigate(address.empty() ? lastStatusText_ : address);
                    },
                .navigateComplete = [this] { ++completions_; },
                .navigateFailed = {},
                .dropped = {},
            },
            [this](std::wstring_view address) {
                failures_.emplace_back(address);
                return std::string("<p>notice</p>");
            });
    }

    void TearDown() override {
        view_.reset();
        if (window_ != nullptr) DestroyWindow(window_);
    }

    // Navigates and waits for the request and for the navigation to count as completed.
    void navigateAndSettle(const std::string& target) {
        const std::size_t requests = server_.requests().size();
        const int completions = completions_;
        view_->navigate(wide(server_.url(target)));
        ASSERT_TRUE(pumpUntil([&] { return server_.requests().size() > requests; })) << target;
        ASSERT_TRUE(pumpUntil([&] { return completions_ > completions; })) << target;
    }

    TestHttpServer server_;
    HWND window_ = nullptr;
    HWND host_ = nullptr;
    std::unique_ptr<ResultsView> view_;
    std::vector<std::wstring> statusTexts_;
    std::wstring lastStatusText_;
    int newWindows_ = 0;
    int completions_ = 0;
    std::vector<std::wstring> failures_;  // the addresses the failure page was asked for
};

TEST_F(ResultsViewTest, ControlIsCreatedOnlyByTheFirstNavigationAndFillsTheHost) {
    EXPECT_FALSE(view_->created());
    EXPECT_EQ(GetWindow(host_, GW_CHILD), nullptr);
    EXPECT_FALSE(view_->application());

    navigateAndSettle("/first");
    ASSERT_TRUE(view_->created());
    const HWND control = GetWindow(host_, GW_CHILD);
    ASSERT_NE(control, nullptr);
    RECT area{};
    GetWindowRect(control, &area);
    EXPECT_EQ(area.right - area.left, 1136);
    EXPECT_EQ(area.bottom - area.top, 528);
    const ComPtr<IDispatch> application = view_->application();
    ASSERT_TRUE(application);

    // The settings: silent, online, a drop target, not one of the desktop's browsers.
    ComPtr<IWebBrowser2> browser;
    ASSERT_EQ(
        application->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(browser.put())),
        S_OK);
    // The drop target is left out: Wine's control always reports it off.
    struct Setting {
        const char* name;
        HRESULT (STDMETHODCALLTYPE IWebBrowser2::*get)(VARIANT_BOOL*);
        VARIANT_BOOL expected;
    };
    const Setting settings[] = {
        {"Silent", &IWebBrowser2::get_Silent, VARIANT_TRUE},
        {"Offline", &IWebBrowser2::get_Offline, VARIANT_FALSE},
        {"RegisterAsBrowser", &IWebBrowser2::get_RegisterAsBrowser, VARIANT_FALSE},
    };
    for (const Setting& setting : settings) {
        VARIANT_BOOL value = 2;
        EXPECT_EQ((browser.get()->*setting.get)(&value), S_OK) << setting.name;
        EXPECT_EQ(value, setting.expected) << setting.name;
    }
}

// The escapes of letters, digits and "-._~" decoded, every other escape kept as it is. Wine's
// address parser sends this form, which names the same address.
std::string withUnreservedDecoded(const std::string& target) {
    std::string out;
    for (std::size_t i = 0; i < target.size(); ++i) {
        if (target[i] == '%' && i + 2 < target.size()) {
            const int value = std::stoi(target.substr(i + 1, 2), nullptr, 16);
            if (std::isalnum(value) || value == '-' || value == '.' || value == '_' ||
                value == '~') {
                out += static_cast<char>(value);
                i += 2;
                continue;
            }
        }
        out += target[i];
    }
    return out;
}

TEST_F(ResultsViewTest, RequestsTheEncodedQueryByteForByte) {
    // The query's UTF-8 bytes, each escaped the way the search escapes them. The control must
    // neither decode the escapes of other bytes nor escape anything again.
    struct Case {
        const char* query;
        bool exact;  // no letter, digit or "-._~" in the query: the target goes out unchanged
    };
    const Case cases[] = {
        {"\xE6\x90\x9C\xE7\xB4\xA2", true},  // two Chinese characters
        {"\xF0\x9F\x98\x80", true},          // outside the basic plane
        {"% #&=?/+\xE9\xA1\xB5", true},      // escapes, blanks and reserved characters as text
        {"", true},
        {"%E6%25 a-z_0.9~", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const std::string target = "/baidu?&ie=utf-8&word=" + percentEncode(bytesOf(c.query));
        navigateAndSettle(target);
        const std::string sent = server_.requests().back().target;
        if (c.exact) {
            EXPECT_EQ(sent, target);
        } else {
            EXPECT_EQ(withUnreservedDecoded(sent), withUnreservedDecoded(target));
        }
    }
}

TEST_F(ResultsViewTest, StatusTextsReachTheHandler) {
    navigateAndSettle("/status");
    ASSERT_FALSE(statusTexts_.empty());
    EXPECT_EQ(lastStatusText_, statusTexts_.back());
}

TEST_F(ResultsViewTest, ErrorOfAFailedNavigationCountsAsCompleted) {
    server_.on("/broken", Reply::raw("garbage\r\n\r\n"));
    server_.on("/missing", Reply::status(404, "<html>gone</html>"));
    for (const char* target : {"/broken", "/missing"}) {
        SCOPED_TRACE(target);
        navigateAndSettle(target);
    }
    // A server that is not there at all: no request, still one completion.
    std::wstring address;
    {
        const TestHttpServer gone;
        address = wide(gone.url("/dead"));
    }
    const int completions = completions_;
    view_->navigate(address);
    EXPECT_TRUE(pumpUntil([&] { return completions_ > completions; }));
}

// The control raises its events by calling the sinks connected to it; a new-window request is
// raised here the same way, with a slot that already holds an object and an unset cancel flag.
class CountingDispatch : public IDispatch {
public:
    ULONG references = 1;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }
};

// Every sink connected to the control's events.
std::vector<ComPtr<IDispatch>> eventSinks(IDispatch& control) {
    std::vector<ComPtr<IDispatch>> sinks;
    ComPtr<IConnectionPointContainer> points;
    ComPtr<IConnectionPoint> point;
    ComPtr<IEnumConnections> connections;
    if (FAILED(control.QueryInterface(IID_IConnectionPointContainer,
                                      reinterpret_cast<void**>(points.put()))) ||
        FAILED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, point.put())) ||
        FAILED(point->EnumConnections(connections.put()))) {
        return sinks;
    }
    CONNECTDATA data{};
    while (connections->Next(1, &data, nullptr) == S_OK) {
        ComPtr<IDispatch> sink;
        data.pUnk->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(sink.put()));
        data.pUnk->Release();
        if (sink) sinks.push_back(std::move(sink));
    }
    return sinks;
}

bool sameObject(IUnknown* first, IUnknown* second) {
    ComPtr<IUnknown> one;
    ComPtr<IUnknown> two;
    return first != nullptr && second != nullptr &&
           SUCCEEDED(first->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(one.put()))) &&
           SUCCEEDED(second->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(two.put()))) &&
           one.get() == two.get();
}

TEST_F(ResultsViewTest, NewWindowIsRefusedAndOpensInTheSameView) {
    navigateAndSettle("/results");
    const ComPtr<IDispatch> control = view_->application();
    ASSERT_TRUE(control);
    const auto sinks = eventSinks(*control.get());
    ASSERT_EQ(sinks.size(), 1u);
    IDispatch& sink = *sinks.front().get();

    // The pointer rests on a link: its address is the status text.
    const std::string link = server_.url("/linked?page=%E9%A1%B5");
    BSTR text = SysAllocString(wide(link).c_str());
    VARIANT status[1];
    VariantInit(&status[0]);
    V_VT(&status[0]) = VT_BSTR;
    V_BSTR(&status[0]) = text;
    DISPPARAMS statusParameters{status, nullptr, 1, 0};
    EXPECT_EQ(sink.Invoke(browser_event::StatusTextChange, IID_NULL, 0, DISPATCH_METHOD,
                          &statusParameters, nullptr, nullptr, nullptr),
              S_OK);
    SysFreeString(text);

    // The click: the control asks for a new window.
    const int windowsBefore = threadWindowCount();
    const std::size_t requests = server_.requests().size();
    CountingDispatch previous;
    IDispatch* slot = &previous;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT arguments[2];  // last argument first
    VariantInit(&arguments[0]);
    V_VT(&arguments[0]) = VT_BYREF | VT_BOOL;
    V_BOOLREF(&arguments[0]) = &cancel;
    VariantInit(&arguments[1]);
    V_VT(&arguments[1]) = VT_BYREF | VT_DISPATCH;
    V_DISPATCHREF(&arguments[1]) = &slot;
    DISPPARAMS parameters{arguments, nullptr, 2, 0};
    EXPECT_EQ(sink.Invoke(browser_event::NewWindow2, IID_NULL, 0, DISPATCH_METHOD, &parameters,
                          nullptr, nullptr, nullptr),
              S_OK);

    EXPECT_EQ(cancel, VARIANT_TRUE);
    EXPECT_EQ(previous.references, 0u);  // the slot's former object was released
    EXPECT_TRUE(sameObject(slot, control.get()));
    if (slot != &previous && slot != nullptr) slot->Release();
    EXPECT_EQ(newWindows_, 1);

    ASSERT_TRUE(pumpUntil([&] { return server_.requests().size() > requests; }));
    EXPECT_EQ(server_.requests().back().target, "/linked?page=%E9%A1%B5");
    pumpUntil([&] { return completions_ >= 2; });
    EXPECT_EQ(threadWindowCount(), windowsBefore);  // no second window
}

TEST_F(ResultsViewTest, AFailedSearchShowsTheProgramsPageOtherFailuresCountAsCompleted) {
    // A server that is not there at all: the program's page, then one completion (the page's
    // empty document, or its own failure where the control has no page engine).
    std::wstring dead;
    {
        const TestHttpServer gone;
        dead = wide(gone.url("/baidu?&ie=utf-8&word=%E6%90%9C"));
    }
    int completions = completions_;
    view_->navigate(dead);
    ASSERT_TRUE(pumpUntil([&] { return completions_ > completions; }));
    EXPECT_EQ(failures_, std::vector<std::wstring>{dead});

    // The control's failure events as it raises them, for the view itself or one of its frames.
    const ComPtr<IDispatch> control = view_->application();
    ASSERT_TRUE(control);
    const auto sinks = eventSinks(*control.get());
    ASSERT_EQ(sinks.size(), 1u);
    CountingDispatch frame;
    constexpr long CannotConnect = static_cast<long>(0x800C0004);  // the control's own code
    struct Case {
        const char* name;
        IDispatch* origin;
        const wchar_t* address;
        long status;
        bool programsPage;
    };
    const Case cases[] = {
        {"the view, no answer", control.get(), L"http://127.0.0.1:9/s?w=1", CannotConnect, true},
        {"the view, https", control.get(), L"https://127.0.0.1:9/", CannotConnect, true},
        {"the server's error status", control.get(), L"http://127.0.0.1:9/", 404, false},
        {"a frame", &frame, L"http://127.0.0.1:9/frame", CannotConnect, false},
        {"the empty document", control.get(), L"about:blank", CannotConnect, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failures_.clear();
        completions = completions_;
        BSTR address = SysAllocString(c.address);
        BSTR frameName = SysAllocString(L"");
        VARIANT_BOOL cancel = VARIANT_FALSE;
        VARIANT arguments[5];  // NavigateError(pDisp, URL, Frame, StatusCode, Cancel), last first
        for (VARIANT& argument : arguments) VariantInit(&argument);
        V_VT(&arguments[0]) = VT_BYREF | VT_BOOL;
        V_BOOLREF(&arguments[0]) = &cancel;
        V_VT(&arguments[1]) = VT_I4;
        V_I4(&arguments[1]) = c.status;
        V_VT(&arguments[2]) = VT_BSTR;
        V_BSTR(&arguments[2]) = frameName;
        V_VT(&arguments[3]) = VT_BSTR;
        V_BSTR(&arguments[3]) = address;
        V_VT(&arguments[4]) = VT_DISPATCH;
        V_DISPATCH(&arguments[4]) = c.origin;
        DISPPARAMS parameters{arguments, nullptr, 5, 0};
        EXPECT_EQ(sinks.front()->Invoke(browser_event::NavigateError, IID_NULL, 0, DISPATCH_METHOD,
                                        &parameters, nullptr, nullptr, nullptr),
                  S_OK);
        SysFreeString(address);
        SysFreeString(frameName);
        EXPECT_EQ(cancel == VARIANT_TRUE, c.programsPage);
        EXPECT_EQ(failures_.size(), c.programsPage ? 1u : 0u);
        EXPECT_TRUE(pumpUntil([&] { return completions_ > completions; }));
    }
}

TEST_F(ResultsViewTest, KeysOutsideThePageAreNotTakenByTheControl) {
    const HWND field = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20,
                                       window_, nullptr, nullptr, nullptr);
    MSG enter{field, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_FALSE(view_->translateKey(enter));  // before the control exists
    navigateAndSettle("/keys");
    for (const WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_TAB}, WPARAM{VK_BACK}, WPARAM{'C'}}) {
        MSG message{field, WM_KEYDOWN, key, 0, 0, {}};
        EXPECT_FALSE(view_->translateKey(message)) << key;
    }
    MSG click{GetWindow(host_, GW_CHILD), WM_LBUTTONDOWN, 0, 0, 0, {}};
    EXPECT_FALSE(view_->translateKey(click));
}

TEST_F(ResultsViewTest, TwentyNavigationsKeepTheProcessHealthy) {
    int windowsAfterFirst = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        navigateAndSettle("/round?n=" + std::to_string(round));
        if (round == 0) windowsAfterFirst = threadWindowCount();
    }
    // Each round counted as completed at least once (navigateAndSettle); the control stays one,
    // and the view still navigates.
    EXPECT_EQ(server_.requests().back().target, "/round?n=19");
    EXPECT_EQ(GetWindow(GetWindow(host_, GW_CHILD), GW_HWNDNEXT), nullptr);
    EXPECT_EQ(threadWindowCount(), windowsAfterFirst);
    navigateAndSettle("/after");
}

}  // namespace
}  // namespace sousuo::win32
