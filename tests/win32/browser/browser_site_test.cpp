// The site as the control sees it: the arguments of its events unpacked, the answers written
// back, the questions of the document host answered, and nothing reported once detached.

#include "win32/browser/browser_site.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/com_ptr.h"

namespace sousuo::win32 {
namespace {

struct Recorder {
    std::vector<std::wstring> calls;

    BrowserHandlers handlers() {
        return {
            .statusText =
                [this](std::wstring_view text) {
                    calls.push_back(L"status:" + std::wstring(text));
                },
            .newWindow = [this] { calls.emplace_back(L"newWindow"); },
            .navigateComplete = [this] { calls.emplace_back(L"complete"); },
        };
    }
};

class BrowserSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(host_, nullptr);
        *site_.put() = BrowserSite::create(host_, recorder_.handlers());
        ASSERT_TRUE(site_);
    }
    void TearDown() override { DestroyWindow(host_); }

    HRESULT raise(DISPID member, std::vector<VARIANT> lastFirst) {
        DISPPARAMS parameters{lastFirst.data(), nullptr, static_cast<UINT>(lastFirst.size()), 0};
        return static_cast<IDispatch*>(site_.get())
            ->Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
    }

    HWND host_ = nullptr;
    Recorder recorder_;
    ComPtr<BrowserSite> site_;
};

VARIANT variantOf(VARTYPE type) {
    VARIANT value;
    VariantInit(&value);
    V_VT(&value) = type;
    return value;
}

TEST_F(BrowserSiteTest, StatusTextArrivesInEveryFormTheControlMayUse) {
    BSTR text = SysAllocString(L"http://127.0.0.1/\u9875?a=%E9");
    BSTR empty = nullptr;
    VARIANT direct = variantOf(VT_BSTR);
    V_BSTR(&direct) = text;
    VARIANT byReference = variantOf(VT_BYREF | VT_BSTR);
    V_BSTRREF(&byReference) = &text;
    VARIANT viaVariant = variantOf(VT_BYREF | VT_VARIANT);
    V_VARIANTREF(&viaVariant) = &direct;
    VARIANT nullText = variantOf(VT_BSTR);
    V_BSTR(&nullText) = empty;
    VARIANT number = variantOf(VT_I4);
    V_I4(&number) = 7;

    for (const VARIANT& argument : {direct, byReference, viaVariant, nullText, number}) {
        EXPECT_EQ(raise(browser_event::StatusTextChange, {argument}), S_OK);
    }
    EXPECT_EQ(raise(browser_event::StatusTextChange, {}), S_OK);  // no argument at all
    const std::wstring expected = L"status:http://127.0.0.1/\u9875?a=%E9";
    EXPECT_EQ(recorder_.calls, (std::vector<std::wstring>{expected, expected, expected, L"status:",
                                                          L"status:", L"status:"}));
    SysFreeString(text);
}

TEST_F(BrowserSiteTest, NewWindowIsCancelledEvenWithoutAControlToOffer) {
    VARIANT_BOOL cancel = VARIANT_FALSE;
    IDispatch* slot = nullptr;
    VARIANT flag = variantOf(VT_BYREF | VT_BOOL);
    V_BOOLREF(&flag) = &cancel;
    VARIANT window = variantOf(VT_BYREF | VT_DISPATCH);
    V_DISPATCHREF(&window) = &slot;
    EXPECT_EQ(raise(browser_event::NewWindow2, {flag, window}), S_OK);
    EXPECT_EQ(cancel, VARIANT_TRUE);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(recorder_.calls, std::vector<std::wstring>{L"newWindow"});

    // Arguments of the wrong type are left alone; the handler still runs.
    VARIANT wrong = variantOf(VT_I4);
    EXPECT_EQ(raise(browser_event::NewWindow2, {wrong, wrong}), S_OK);
    EXPECT_EQ(recorder_.calls.size(), 2u);
}

TEST_F(BrowserSiteTest, OtherEventsAndAmbientQuestionsAreLeftToTheControl) {
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    IDispatch& sink = *site_.get();
    for (const DISPID member : {-5512 /* download control */, -709 /* user mode */,
                                250 /* BeforeNavigate2 */, 259 /* DocumentComplete */}) {
        EXPECT_EQ(sink.Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &none,
                              &result, nullptr, nullptr),
                  DISP_E_MEMBERNOTFOUND)
            << member;
    }
    EXPECT_EQ(V_VT(&result), VT_EMPTY);
    // A handled event without its parameters is ignored.
    EXPECT_EQ(sink.Invoke(browser_event::NavigateComplete2, IID_NULL, 0, DISPATCH_METHOD, nullptr,
                          nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_TRUE(recorder_.calls.empty());
}

TEST_F(BrowserSiteTest, DetachedSiteReportsNothing) {
    site_->detach();
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT flag = variantOf(VT_BYREF | VT_BOOL);
    V_BOOLREF(&flag) = &cancel;
    EXPECT_EQ(raise(browser_event::NewWindow2, {flag}), S_OK);
    EXPECT_EQ(raise(browser_event::NavigateComplete2, {}), S_OK);
    EXPECT_EQ(raise(250 /* BeforeNavigate2 */, {}), DISP_E_MEMBERNOTFOUND);
    EXPECT_TRUE(recorder_.calls.empty());
    EXPECT_EQ(cancel, VARIANT_FALSE);
}

TEST_F(BrowserSiteTest, PlacesTheControlOverTheWholeHostWithoutABorder) {
    ComPtr<IOleInPlaceSite> inPlace;
    ASSERT_EQ(site_->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(inPlace.put())),
              S_OK);
    ComPtr<IOleInPlaceFrame> frame;
    ComPtr<IOleInPlaceUIWindow> document;
    RECT position{};
    RECT clip{};
    OLEINPLACEFRAMEINFO info{};
    info.cb = sizeof info;
    ASSERT_EQ(inPlace->GetWindowContext(frame.put(), document.put(), &position, &clip, &info),
              S_OK);
    EXPECT_TRUE(frame);
    EXPECT_FALSE(document);
    EXPECT_EQ(position.right - position.left, 300);
    EXPECT_EQ(position.bottom - position.top, 200);
    EXPECT_EQ(clip.right, position.right);
    HWND window = nullptr;
    EXPECT_EQ(inPlace->GetWindow(&window), S_OK);
    EXPECT_EQ(window, host_);

    ComPtr<IDocHostUIHandler> documentHost;
    ASSERT_EQ(
        site_->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(documentHost.put())),
        S_OK);
    DOCHOSTUIINFO hostInfo{};
    hostInfo.cbSize = sizeof hostInfo;
    ASSERT_EQ(documentHost->GetHostInfo(&hostInfo), S_OK);
    EXPECT_NE(hostInfo.dwFlags & DOCHOSTUIFLAG_NO3DBORDER, 0u);
    // The page's keys and context menu stay the document's own.
    MSG key{host_, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_EQ(documentHost->TranslateAccelerator(&key, nullptr, 0), S_FALSE);
    EXPECT_EQ(documentHost->ShowContextMenu(0, nullptr, nullptr, nullptr), S_FALSE);
}

}  // namespace
}  // namespace sousuo::win32
