// The site as the control sees it: the arguments of its events unpacked, the answers written
// back, the questions of the document host answered, and nothing reported once detached.

#include "win32/browser/browser_site.h"

#include <gtest/gtest.h>
#include <mshtmdid.h>

#include <string>
#include <vector>

#include "win32/com_ptr.h"

namespace sousuo::win32 {
namespace {

// Keeps every handler call as wide text, in the same "status:", "newWindow:", "scriptWindow:",
// "complete" and "failed:" forms, so expectations can hold non-ASCII addresses unchanged.
struct Recorder {
    std::vector<std::wstring> calls;

    BrowserHandlers handlers() {
        return {
            .statusText =
                [this](std::wstring_view text) {
                    calls.push_back(L"status:" + std::wstring(text));
                },
            .newWindow =
                [this](std::wstring_view address, bool byUser) {
                    calls.push_back((byUser ? L"newWindow:" : L"scriptWindow:") +
                                    std::wstring(address));
                },
            .navigateComplete = [this] { calls.emplace_back(L"complete"); },
            .navigateFailed =
                [this](std::wstring_view address) {
                    calls.push_back(L"failed:" + std::wstring(address));
                },
            .dropped = {},
        };
    }
};

class BrowserSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A plain 300 by 200 popup serves as the host window; the placement test later expects
        // exactly these sizes.
        host_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(host_, nullptr);
        *site_.put() = BrowserSite::create(host_, recorder_.handlers());
        ASSERT_TRUE(site_);
    }
    void TearDown() override { DestroyWindow(host_); }

    // IDispatch::Invoke reads rgvarg from the last parameter to the first, so index 0 of lastFirst
    // is the event's final parameter. No named arguments are passed. The cast chooses the site's
    // IDispatch for the call, and the call's HRESULT is returned unchanged.
    HRESULT raise(DISPID member, std::vector<VARIANT> lastFirst) {
        DISPPARAMS parameters{lastFirst.data(), nullptr, static_cast<UINT>(lastFirst.size()), 0};
        return static_cast<IDispatch*>(site_.get())
            ->Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
    }

    HWND host_ = nullptr;
    Recorder recorder_;
    ComPtr<BrowserSite> site_;
};

// Sets only the type and leaves the value for the caller to fill. The variants built here own
// nothing, so they are never cleared; the test frees any strings itself.
VARIANT variantOf(VARTYPE type) {
    VARIANT value;
    VariantInit(&value);
    V_VT(&value) = type;
    return value;
}

TEST_F(BrowserSiteTest, StatusTextArrivesInEveryFormTheControlMayUse) {
    // The non-ASCII character and the %E9 escape show that the text reaches the handler as given,
    // neither decoded nor narrowed.
    BSTR text = SysAllocString(L"http://127.0.0.1/\u9875?a=%E9");
    BSTR empty = nullptr;
    VARIANT direct = variantOf(VT_BSTR);
    V_BSTR(&direct) = text;
    VARIANT byReference = variantOf(VT_BYREF | VT_BSTR);
    V_BSTRREF(&byReference) = &text;
    VARIANT viaVariant = variantOf(VT_BYREF | VT_VARIANT);
    // One more level of indirection: a by-reference variant that points at the direct string
    // variant.
    V_VARIANTREF(&viaVariant) = &direct;
    VARIANT nullText = variantOf(VT_BSTR);
    V_BSTR(&nullText) = empty;
    VARIANT number = variantOf(VT_I4);
    V_I4(&number) = 7;

    // Each form is raised on its own. The list copies the VARIANT structs shallowly, so all the
    // string forms share one BSTR, which is freed once at the end.
    for (const VARIANT& argument : {direct, byReference, viaVariant, nullText, number}) {
        EXPECT_EQ(raise(browser_event::StatusTextChange, {argument}), S_OK);
    }
    EXPECT_EQ(raise(browser_event::StatusTextChange, {}), S_OK);  // no argument at all
    const std::wstring expected = L"status:http://127.0.0.1/\u9875?a=%E9";
    // The three forms that carry the string yield the full text. The null string, the number and
    // the missing argument each still run the handler, but with empty text.
    EXPECT_EQ(recorder_.calls, (std::vector<std::wstring>{expected, expected, expected, L"status:",
                                                          L"status:", L"status:"}));
    SysFreeString(text);
}

// No control has been created inside this site, so nothing can be offered in the slot. The request
// is still cancelled, and the handler still runs once with an empty address.
TEST_F(BrowserSiteTest, NewWindowIsCancelledEvenWithoutAControlToOffer) {
    VARIANT_BOOL cancel = VARIANT_FALSE;
    IDispatch* slot = nullptr;
    VARIANT flag = variantOf(VT_BYREF | VT_BOOL);
    V_BOOLREF(&flag) = &cancel;
    VARIANT window = variantOf(VT_BYREF | VT_DISPATCH);
    V_DISPATCHREF(&window) = &slot;
    // NewWindow2's cancel flag is its last parameter, so it goes first in the vector; the window
    // slot goes second.
    EXPECT_EQ(raise(browser_event::NewWindow2, {flag, window}), S_OK);
    EXPECT_EQ(cancel, VARIANT_TRUE);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(recorder_.calls, std::vector<std::wstring>{L"newWindow:"});

    // Arguments of the wrong type are left alone; the handler still runs.
    VARIANT wrong = variantOf(VT_I4);
    // Both arguments have the wrong type, so nothing is written through them. The call still
    // answers S_OK, and the recorder gains its second entry.
    EXPECT_EQ(raise(browser_event::NewWindow2, {wrong, wrong}), S_OK);
    EXPECT_EQ(recorder_.calls.size(), 2u);
}

// NewWindow3 as the control raises it: the address comes last, the flags and the opener's
// address before it, the cancel flag second and the slot first.
TEST_F(BrowserSiteTest, NewWindowCarriesItsAddressToTheHandler) {
    VARIANT_BOOL cancel = VARIANT_FALSE;
    IDispatch* slot = nullptr;
    BSTR address = SysAllocString(L"https://127.0.0.1/new?\u9875");
    BSTR opener = SysAllocString(L"https://127.0.0.1/results");
    VARIANT url = variantOf(VT_BSTR);
    V_BSTR(&url) = address;
    VARIANT context = variantOf(VT_BSTR);
    V_BSTR(&context) = opener;
    VARIANT flags = variantOf(VT_I4);
    V_I4(&flags) = 0x2;  // started by the user
    VARIANT flag = variantOf(VT_BYREF | VT_BOOL);
    V_BOOLREF(&flag) = &cancel;
    VARIANT window = variantOf(VT_BYREF | VT_DISPATCH);
    V_DISPATCHREF(&window) = &slot;
    // With flags 0x2 the request counts as the user's, so it reaches the handler as "newWindow:".
    EXPECT_EQ(raise(browser_event::NewWindow3, {url, context, flags, flag, window}), S_OK);
    EXPECT_EQ(cancel, VARIANT_TRUE);
    // The same request from a script on its own.
    V_I4(&flags) = 0x4;
    // Reset so the second raise must set the flag again on its own.
    cancel = VARIANT_FALSE;
    EXPECT_EQ(raise(browser_event::NewWindow3, {url, context, flags, flag, window}), S_OK);
    EXPECT_EQ(cancel, VARIANT_TRUE);
    EXPECT_EQ(recorder_.calls,
              (std::vector<std::wstring>{L"newWindow:https://127.0.0.1/new?\u9875",
                                         L"scriptWindow:https://127.0.0.1/new?\u9875"}));
    SysFreeString(address);
    SysFreeString(opener);
}

// BeforeNavigate2 as the control raises it: every argument but the control and the cancel flag
// by reference to a variant; the address second.
struct Navigation {
    // Owned by this object and freed in the destructor. url holds the same pointer and is never
    // cleared, so the string is freed only once.
    BSTR address;
    VARIANT url;
    VARIANT urlReference;
    VARIANT empty;
    // The by-reference variants point at members of this object. The object must therefore stay in
    // place while it is raised, which is why copying is deleted.
    VARIANT emptyReference;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT flag;

    explicit Navigation(const wchar_t* to) : address(SysAllocString(to)) {
        VariantInit(&url);
        V_VT(&url) = VT_BSTR;
        V_BSTR(&url) = address;
        urlReference = variantOf(VT_BYREF | VT_VARIANT);
        V_VARIANTREF(&urlReference) = &url;
        VariantInit(&empty);
        emptyReference = variantOf(VT_BYREF | VT_VARIANT);
        V_VARIANTREF(&emptyReference) = &empty;
        flag = variantOf(VT_BYREF | VT_BOOL);
        V_BOOLREF(&flag) = &cancel;
    }
    ~Navigation() { SysFreeString(address); }
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Gives seven arguments, last first: the cancel flag, four empty by-reference variants, the
    // address by reference, and the control. The control variant carries only its type; its value
    // is never set.
    std::vector<VARIANT> lastFirst() const {
        const VARIANT control = variantOf(VT_DISPATCH);
        return {flag,           emptyReference, emptyReference, emptyReference,
                emptyReference, urlReference,   control};
    }
};

TEST_F(BrowserSiteTest, NavigationsOtherThanTheWebAreCancelled) {
    const struct {
        const wchar_t* address;
        VARIANT_BOOL cancel;
    } cases[] = {
        {L"http://127.0.0.1:8731/", VARIANT_FALSE},
        {L"https://www.example.org/", VARIANT_FALSE},
        {L"about:blank", VARIANT_FALSE},
        {L"file:///C:/Windows/win.ini", VARIANT_TRUE},
        {L"C:\\Windows\\win.ini", VARIANT_TRUE},
        {L"search-ms:query=calc", VARIANT_TRUE},
        {L"javascript:alert(1)", VARIANT_TRUE},
    };
    // The web schemes (http with a port, https) and about:blank pass. A file address, a bare path,
    // search-ms and javascript all have cancel set to true.
    for (const auto& c : cases) {
        Navigation navigation(c.address);
        EXPECT_EQ(raise(browser_event::BeforeNavigate2, navigation.lastFirst()), S_OK);
        EXPECT_EQ(navigation.cancel, c.cancel) << c.address;
    }
    // Screening a navigation runs no handler, whatever it decides.
    EXPECT_TRUE(recorder_.calls.empty());
}

TEST_F(BrowserSiteTest, OnlyTheProgramsOwnNavigationPassesUnscreened) {
    // A dropped file opens through the program's Navigate call, inside which the control raises
    // BeforeNavigate2; a page's navigation to the same file is refused.
    for (const bool programs : {true, false}) {
        // The same site is first marked as navigating for the program and then unmarked. The
        // refusal in the second pass shows that the mark does not outlive a call that clears it.
        site_->programNavigating(programs);
        Navigation navigation(L"file:///C:/pages/local%20page.html");
        EXPECT_EQ(raise(browser_event::BeforeNavigate2, navigation.lastFirst()), S_OK);
        // Only the program's own navigation to the local file is let through; the same address
        // from a page is cancelled.
        EXPECT_EQ(navigation.cancel, programs ? VARIANT_FALSE : VARIANT_TRUE) << programs;
    }
}

TEST_F(BrowserSiteTest, DownloadsAreCancelledButPagesGoOn) {
    struct Case {
        // The cancel flag comes first in the vector because it is the last parameter, and the
        // active-document flag is pushed after it as the first parameter.
        std::vector<VARIANT_BOOL> activeDocument;  // none: an engine that passes the flag alone
        VARIANT_BOOL cancel;
    };
    const Case cases[] = {
        {{VARIANT_FALSE}, VARIANT_TRUE}, {{VARIANT_TRUE}, VARIANT_FALSE}, {{}, VARIANT_TRUE}};
    for (const Case& c : cases) {
        VARIANT_BOOL cancel = VARIANT_FALSE;
        VARIANT flag = variantOf(VT_BYREF | VT_BOOL);
        V_BOOLREF(&flag) = &cancel;
        std::vector<VARIANT> arguments{flag};
        for (const VARIANT_BOOL active : c.activeDocument) {
            VARIANT document = variantOf(VT_BOOL);
            V_BOOL(&document) = active;
            arguments.push_back(document);
        }
        EXPECT_EQ(raise(browser_event::FileDownload, arguments), S_OK);
        EXPECT_EQ(cancel, c.cancel) << c.activeDocument.size();
    }
    // Download screening runs no handler.
    EXPECT_TRUE(recorder_.calls.empty());
}

// The site answers the control's question about what it may download with one VT_I4 bit mask; each
// bit is checked on its own.
TEST_F(BrowserSiteTest, TheControlRunsNoActiveXAndDownloadsNone) {
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    IDispatch& sink = *site_.get();
    ASSERT_EQ(sink.Invoke(DISPID_AMBIENT_DLCONTROL, IID_NULL, 0, DISPATCH_PROPERTYGET, &none,
                          &result, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(V_VT(&result), VT_I4);
    const long control = V_I4(&result);
    // Every one of these refusal bits must be set: no ActiveX controls run or downloaded, no
    // behaviors, no Java, and silent mode.
    for (const long refusal : {DLCTL_NO_RUNACTIVEXCTLS, DLCTL_NO_DLACTIVEXCTLS, DLCTL_NO_BEHAVIORS,
                               DLCTL_NO_JAVA, DLCTL_SILENT}) {
        EXPECT_NE(control & refusal, 0) << refusal;
    }
    // Pages keep their pictures and scripts, and are neither offline nor only downloaded.
    EXPECT_NE(control & DLCTL_DLIMAGES, 0);
    // None of these bits may be set, so pages keep scripts and frames and are neither offline nor
    // only downloaded. The cast gives the last constant the list's long type.
    for (const long unwanted : std::initializer_list<long>{
             DLCTL_NO_SCRIPTS, DLCTL_DOWNLOADONLY, DLCTL_FORCEOFFLINE,
             static_cast<long>(DLCTL_OFFLINEIFNOTCONNECTED), DLCTL_NO_FRAMEDOWNLOAD}) {
        EXPECT_EQ(control & unwanted, 0) << unwanted;
    }
    // Without a place to put the result, the property is refused with E_POINTER rather than
    // written through a null pointer.
    EXPECT_EQ(sink.Invoke(DISPID_AMBIENT_DLCONTROL, IID_NULL, 0, DISPATCH_PROPERTYGET, &none,
                          nullptr, nullptr, nullptr),
              E_POINTER);
}

TEST_F(BrowserSiteTest, OtherEventsAndAmbientQuestionsAreLeftToTheControl) {
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    IDispatch& sink = *site_.get();
    for (const DISPID member :
         {-709 /* user mode */, 259 /* DocumentComplete */, 113 /* TitleChange */}) {
        // Members the site does not answer return DISP_E_MEMBERNOTFOUND, so the control falls back
        // to its own defaults.
        EXPECT_EQ(sink.Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &none,
                              &result, nullptr, nullptr),
                  DISP_E_MEMBERNOTFOUND)
            << member;
    }
    // The result was never written by any of the refused calls.
    EXPECT_EQ(V_VT(&result), VT_EMPTY);
    // A handled event without its parameters is ignored.
    EXPECT_EQ(sink.Invoke(browser_event::NavigateComplete2, IID_NULL, 0, DISPATCH_METHOD, nullptr,
                          nullptr, nullptr, nullptr),
              S_OK);
    // A handled event that arrives with no parameters at all still answers S_OK but runs no
    // handler.
    EXPECT_TRUE(recorder_.calls.empty());
}

TEST_F(BrowserSiteTest, DetachedSiteReportsNothing) {
    // After detach, events the site handles still answer S_OK but run no handler and write no
    // answers. Members it does not handle still report DISP_E_MEMBERNOTFOUND.
    site_->detach();
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT flag = variantOf(VT_BYREF | VT_BOOL);
    V_BOOLREF(&flag) = &cancel;
    EXPECT_EQ(raise(browser_event::NewWindow2, {flag}), S_OK);
    EXPECT_EQ(raise(browser_event::NavigateComplete2, {}), S_OK);
    EXPECT_EQ(raise(259 /* DocumentComplete */, {}), DISP_E_MEMBERNOTFOUND);
    EXPECT_TRUE(recorder_.calls.empty());
    // The same NewWindow2 raised while attached would have set the flag; here it stays false.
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
    // The frame is the site's own, and no document window is given. The position covers the whole
    // 300 by 200 host, and the clip's right edge matches the position's.
    ASSERT_EQ(inPlace->GetWindowContext(frame.put(), document.put(), &position, &clip, &info),
              S_OK);
    EXPECT_TRUE(frame);
    EXPECT_FALSE(document);
    EXPECT_EQ(position.right - position.left, 300);
    EXPECT_EQ(position.bottom - position.top, 200);
    EXPECT_EQ(clip.right, position.right);
    HWND window = nullptr;
    // The in-place window is the host window passed to create.
    EXPECT_EQ(inPlace->GetWindow(&window), S_OK);
    EXPECT_EQ(window, host_);

    ComPtr<IDocHostUIHandler> documentHost;
    ASSERT_EQ(
        site_->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(documentHost.put())),
        S_OK);
    DOCHOSTUIINFO hostInfo{};
    hostInfo.cbSize = sizeof hostInfo;
    ASSERT_EQ(documentHost->GetHostInfo(&hostInfo), S_OK);
    // The control is asked to draw no 3D border around the page.
    EXPECT_NE(hostInfo.dwFlags & DOCHOSTUIFLAG_NO3DBORDER, 0u);
    // The page's keys and context menu stay the document's own.
    MSG key{host_, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    // S_FALSE leaves the key to the document instead of the host.
    EXPECT_EQ(documentHost->TranslateAccelerator(&key, nullptr, 0), S_FALSE);
    // S_FALSE leaves the context menu to the document.
    EXPECT_EQ(documentHost->ShowContextMenu(0, nullptr, nullptr, nullptr), S_FALSE);
}

}  // namespace
}  // namespace sousuo::win32
