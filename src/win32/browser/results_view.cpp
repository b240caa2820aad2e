#include "win32/browser/results_view.h"

#include <ocidl.h>
#include <oleauto.h>

#include <string>
#include <utility>

namespace sousuo::win32 {
namespace {

// A string for a COM call, freed when it goes.
class ComString {
public:
    explicit ComString(std::wstring_view text)
        : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~ComString() { SysFreeString(text_); }
    ComString(const ComString&) = delete;
    ComString& operator=(const ComString&) = delete;
    BSTR get() const { return text_; }

private:
    BSTR text_;
};

template <typename Interface>
bool queryInto(IUnknown* from, REFIID id, ComPtr<Interface>& into) {
    return SUCCEEDED(from->QueryInterface(id, reinterpret_cast<void**>(into.put())));
}

// The settings of the control, in one place: no script-error boxes, never working offline, a
// drop target (the program's, drop_target.h), and not one of the desktop's top-level browsers
// (pages elsewhere cannot find it by name and load into it).
void configure(IWebBrowser2& browser) {
    browser.put_Silent(VARIANT_TRUE);
    browser.put_Offline(VARIANT_FALSE);
    browser.put_RegisterAsDropTarget(VARIANT_TRUE);
    browser.put_RegisterAsBrowser(VARIANT_FALSE);
}

}  // namespace

ResultsView::ResultsView(HWND host, BrowserHandlers handlers, FailurePage failurePage)
    : host_(host), handlers_(std::move(handlers)), failurePage_(std::move(failurePage)) {
    // A drop opens in the view as the program's own navigation.
    handlers_.dropped = [this](std::wstring_view address) { navigate(address); };
}

ResultsView::~ResultsView() { close(); }

bool ResultsView::create() {
    *site_.put() = BrowserSite::create(host_, siteHandlers());
    if (!site_) return false;
    if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(object_.put()))) ||
        FAILED(object_->SetClientSite(site_.get()))) {
        close();
        return false;
    }
    RECT area{};
    GetClientRect(host_, &area);
    if (FAILED(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.get(), 0, host_, &area)) ||
        !queryInto(object_.get(), IID_IWebBrowser2, browser_)) {
        close();
        return false;
    }
    site_->setBrowser(browser_.get());
    configure(*browser_.get());
    queryInto(object_.get(), IID_IOleInPlaceActiveObject, active_);

    ComPtr<IConnectionPointContainer> points;
    if (queryInto(object_.get(), IID_IConnectionPointContainer, points) &&
        SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, events_.put()))) {
        if (FAILED(events_->Advise(static_cast<IDispatch*>(site_.get()), &eventsCookie_))) {
            eventsCookie_ = 0;
        }
    }
    fitToHost();
    return true;
}

void ResultsView::close() {
    if (site_) site_->detach();
    if (events_ && eventsCookie_ != 0) events_->Unadvise(eventsCookie_);
    eventsCookie_ = 0;
    events_ = {};
    active_ = {};
    browser_ = {};
    if (object_) {
        object_->Close(OLECLOSE_NOSAVE);
        object_->SetClientSite(nullptr);
    }
    object_ = {};
    site_ = {};
}

BrowserHandlers ResultsView::siteHandlers() {
    BrowserHandlers handlers = handlers_;
    handlers.navigateComplete = [this] {
        loadPendingPage();
        if (handlers_.navigateComplete) handlers_.navigateComplete();
    };
    handlers.navigateFailed = [this](std::wstring_view address) { showFailurePage(address); };
    return handlers;
}

void ResultsView::navigate(std::wstring_view address) {
    pendingPage_.clear();  // a new navigation replaces a page still waiting for its document
    open(address);
}

void ResultsView::showFailurePage(std::wstring_view address) {
    std::string page = failurePage_ ? failurePage_(address) : std::string();
    if (page.empty()) {
        if (handlers_.navigateComplete) handlers_.navigateComplete();
        return;
    }
    // The page goes into an empty document of the view's own; that document's completion is
    // the failed navigation's.
    pendingPage_ = std::move(page);
    open(L"about:blank");
}

void ResultsView::loadPendingPage() {
    if (pendingPage_.empty() || !browser_) return;
    const std::string page = "\xEF\xBB\xBF" + std::exchange(pendingPage_, {});  // UTF-8, marked
    ComPtr<IDispatch> document;
    ComPtr<IPersistStreamInit> persist;
    if (FAILED(browser_->get_Document(document.put())) || !document ||
        !queryInto(document.get(), IID_IPersistStreamInit, persist)) {
        return;
    }
    ComPtr<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()))) return;
    ULONG written = 0;
    stream->Write(page.data(), static_cast<ULONG>(page.size()), &written);
    const LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    if (SUCCEEDED(persist->InitNew())) persist->Load(stream.get());
}

void ResultsView::open(std::wstring_view address) {
    if (!created() && !create()) return;
    const ComString url(address);
    VARIANT flags;
    VariantInit(&flags);
    V_VT(&flags) = VT_I4;
    V_I4(&flags) = 0;
    VARIANT none;  // no target frame, post data or headers
    VariantInit(&none);
    // The result is not looked at: a failure shows as the control's error events or as nothing.
    site_->programNavigating(true);
    browser_->Navigate(url.get(), &flags, &none, &none, &none);
    if (site_) site_->programNavigating(false);
}

bool ResultsView::translateKey(MSG& message) {
    if (!active_ || message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
    if (message.hwnd != host_ && !IsChild(host_, message.hwnd)) return false;
    return active_->TranslateAccelerator(&message) == S_OK;
}

void ResultsView::focus() {
    if (object_) {
        // Activating the control's interface puts the focus into its document.
        RECT area{};
        GetClientRect(host_, &area);
        object_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site_.get(), 0, host_, &area);
    }
    HWND focus = GetFocus();
    if (focus == host_ || (focus != nullptr && IsChild(host_, focus))) return;
    HWND control = GetWindow(host_, GW_CHILD);
    SetFocus(control != nullptr ? control : host_);
}

ComPtr<IDispatch> ResultsView::application() const {
    ComPtr<IDispatch> application;
    if (browser_) browser_->get_Application(application.put());
    return application;
}

void ResultsView::fitToHost() {
    if (!object_) return;
    ComPtr<IOleInPlaceObject> inPlace;
    if (!queryInto(object_.get(), IID_IOleInPlaceObject, inPlace)) return;
    RECT area{};
    GetClientRect(host_, &area);
    inPlace->SetObjectRects(&area, &area);
}

}  // namespace sousuo::win32
