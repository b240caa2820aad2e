#include "win32/browser/browser_site.h"

#include <exdispid.h>
#include <mshtmdid.h>
#include <shobjidl.h>

#include <memory>
#include <new>
#include <string_view>

#include "win32/browser/drop_target.h"

namespace sousuo::win32 {
namespace {

static_assert(browser_event::StatusTextChange == DISPID_STATUSTEXTCHANGE);
static_assert(browser_event::NewWindow2 == DISPID_NEWWINDOW2);
static_assert(browser_event::NavigateComplete2 == DISPID_NAVIGATECOMPLETE2);
static_assert(browser_event::NavigateError == DISPID_NAVIGATEERROR);
static_assert(browser_event::BeforeNavigate2 == DISPID_BEFORENAVIGATE2);
static_assert(browser_event::FileDownload == DISPID_FILEDOWNLOAD);
static_assert(browser_event::NewWindow3 == DISPID_NEWWINDOW3);
static_assert(NewWindowStartedByUser == NWMF_USERINITED);
static_assert(DownloadControl == (DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS | DLCTL_NO_JAVA |
                                  DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS |
                                  DLCTL_NO_BEHAVIORS | DLCTL_SILENT));

// The variant itself, or the one a by-reference variant points at.
const VARIANT* resolved(const VARIANT& value) {
    if (V_VT(&value) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(&value) != nullptr) {
        return V_VARIANTREF(&value);
    }
    return &value;
}

// The text of an argument: a string or a reference to one; "" for anything else.
std::wstring_view textOf(const VARIANT& argument) {
    const VARIANT* value = resolved(argument);
    BSTR text = nullptr;
    if (V_VT(value) == VT_BSTR) text = V_BSTR(value);
    if (V_VT(value) == (VT_BYREF | VT_BSTR) && V_BSTRREF(value) != nullptr) {
        text = *V_BSTRREF(value);
    }
    return text != nullptr ? std::wstring_view(text, SysStringLen(text)) : std::wstring_view();
}

// Arguments come last first: the control's last argument is index 0. Nothing for an argument
// the event does not have.
const VARIANT* argumentAt(const DISPPARAMS& parameters, int fromLast) {
    if (fromLast < 0 || static_cast<UINT>(fromLast) >= parameters.cArgs) return nullptr;
    return &parameters.rgvarg[fromLast];
}

// A flag: a boolean, or a reference to one (directly or through a variant).
bool isTrue(const VARIANT& argument) {
    const VARIANT* value = resolved(argument);
    if (V_VT(value) == VT_BOOL) return V_BOOL(value) != VARIANT_FALSE;
    if (V_VT(value) == (VT_BYREF | VT_BOOL) && V_BOOLREF(value) != nullptr) {
        return *V_BOOLREF(value) != VARIANT_FALSE;
    }
    return false;
}

// A number: a 32-bit integer, or a reference to one (directly or through a variant); 0 else.
long numberOf(const VARIANT& argument) {
    const VARIANT* value = resolved(argument);
    if (V_VT(value) == VT_I4) return V_I4(value);
    if (V_VT(value) == (VT_BYREF | VT_I4) && V_I4REF(value) != nullptr) return *V_I4REF(value);
    return 0;
}

// Whether the argument is the same object as the control (its identity, whichever interface
// either is reached through).
bool isObject(const VARIANT& argument, IUnknown* control) {
    const VARIANT* value = resolved(argument);
    IUnknown* named = nullptr;
    if (V_VT(value) == VT_DISPATCH) named = V_DISPATCH(value);
    if (V_VT(value) == (VT_BYREF | VT_DISPATCH) && V_DISPATCHREF(value) != nullptr) {
        named = *V_DISPATCHREF(value);
    }
    if (named == nullptr || control == nullptr) return false;
    IUnknown* first = nullptr;
    IUnknown* second = nullptr;
    const bool same =
        SUCCEEDED(named->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&first))) &&
        SUCCEEDED(control->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&second))) &&
        first == second;
    if (first != nullptr) first->Release();
    if (second != nullptr) second->Release();
    return same;
}

}  // namespace

BrowserSite* BrowserSite::create(HWND host, BrowserHandlers handlers) {
    return new (std::nothrow) BrowserSite(host, std::move(handlers));
}

BrowserSite::BrowserSite(HWND host, BrowserHandlers handlers)
    : host_(host), handlers_(std::move(handlers)) {}

void BrowserSite::detach() {
    detached_ = true;
    browser_ = nullptr;
    handlers_ = {};
}

HRESULT BrowserSite::QueryInterface(REFIID id, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IOleClientSite)) {
        *object = static_cast<IOleClientSite*>(this);
    } else if (IsEqualIID(id, IID_IOleWindow) || IsEqualIID(id, IID_IOleInPlaceSite)) {
        *object = static_cast<IOleInPlaceSite*>(this);
    } else if (IsEqualIID(id, IID_IOleInPlaceUIWindow) || IsEqualIID(id, IID_IOleInPlaceFrame)) {
        *object = static_cast<IOleInPlaceFrame*>(this);
    } else if (IsEqualIID(id, IID_IDocHostUIHandler)) {
        *object = static_cast<IDocHostUIHandler*>(this);
    } else if (IsEqualIID(id, IID_IDispatch) || IsEqualIID(id, DIID_DWebBrowserEvents2)) {
        *object = static_cast<IDispatch*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG BrowserSite::AddRef() { return ++references_; }

ULONG BrowserSite::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

// IOleClientSite: the control keeps nothing and asks for nothing of a container.
HRESULT BrowserSite::SaveObject() { return E_NOTIMPL; }
HRESULT BrowserSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker != nullptr) *moniker = nullptr;
    return E_NOTIMPL;
}
HRESULT BrowserSite::GetContainer(IOleContainer** container) {
    if (container != nullptr) *container = nullptr;
    return E_NOINTERFACE;
}
HRESULT BrowserSite::ShowObject() { return S_OK; }
HRESULT BrowserSite::OnShowWindow(BOOL) { return S_OK; }
HRESULT BrowserSite::RequestNewObjectLayout() { return E_NOTIMPL; }

HRESULT BrowserSite::GetWindow(HWND* window) {
    if (window == nullptr) return E_POINTER;
    *window = host_;
    return S_OK;
}
HRESULT BrowserSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// IOleInPlaceSite: the control fills the host window, whatever it asks for.
HRESULT BrowserSite::CanInPlaceActivate() { return S_OK; }
HRESULT BrowserSite::OnInPlaceActivate() { return S_OK; }
HRESULT BrowserSite::OnUIActivate() { return S_OK; }

HRESULT BrowserSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                      LPRECT position, LPRECT clip,
                                      LPOLEINPLACEFRAMEINFO frameInfo) {
    if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr ||
        frameInfo == nullptr) {
        return E_POINTER;
    }
    *frame = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
    *document = nullptr;
    GetClientRect(host_, position);
    *clip = *position;
    frameInfo->fMDIApp = FALSE;
    frameInfo->hwndFrame = GetAncestor(host_, GA_ROOT);
    frameInfo->haccel = nullptr;
    frameInfo->cAccelEntries = 0;
    return S_OK;
}

HRESULT BrowserSite::Scroll(SIZE) { return S_OK; }
HRESULT BrowserSite::OnUIDeactivate(BOOL) { return S_OK; }
HRESULT BrowserSite::OnInPlaceDeactivate() { return S_OK; }
HRESULT BrowserSite::DiscardUndoState() { return S_OK; }
HRESULT BrowserSite::DeactivateAndUndo() { return S_OK; }

HRESULT BrowserSite::OnPosRectChange(LPCRECT position) {
    if (detached_ || browser_ == nullptr || position == nullptr) return S_OK;
    IOleInPlaceObject* inPlace = nullptr;
    if (SUCCEEDED(
            browser_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
        inPlace->SetObjectRects(position, position);
        inPlace->Release();
    }
    return S_OK;
}

// IOleInPlaceUIWindow and IOleInPlaceFrame: no menus, tool spaces or status bar of ours.
HRESULT BrowserSite::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }
HRESULT BrowserSite::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
HRESULT BrowserSite::SetBorderSpace(LPCBORDERWIDTHS) { return OLE_E_INVALIDRECT; }
HRESULT BrowserSite::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) { return S_OK; }
HRESULT BrowserSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return S_OK; }
HRESULT BrowserSite::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
HRESULT BrowserSite::RemoveMenus(HMENU) { return S_OK; }
HRESULT BrowserSite::SetStatusText(LPCOLESTR) { return S_OK; }
HRESULT BrowserSite::EnableModeless(BOOL) { return S_OK; }
HRESULT BrowserSite::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }

// IDocHostUIHandler
HRESULT BrowserSite::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) { return S_FALSE; }

HRESULT BrowserSite::GetHostInfo(DOCHOSTUIINFO* info) {
    if (info == nullptr) return E_POINTER;
    info->cbSize = sizeof *info;
    // No sunken edge around the page: the view sits flush in the window. Form controls in pages
    // take the system's visual style.
    info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_THEME;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    info->pchHostCss = nullptr;
    info->pchHostNS = nullptr;
    return S_OK;
}

HRESULT BrowserSite::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                            IOleInPlaceUIWindow*) {
    return S_OK;  // there are no menus or tool bars to show
}
HRESULT BrowserSite::HideUI() { return S_OK; }
HRESULT BrowserSite::UpdateUI() { return S_OK; }
HRESULT BrowserSite::OnDocWindowActivate(BOOL) { return S_OK; }
HRESULT BrowserSite::OnFrameWindowActivate(BOOL) { return S_OK; }
HRESULT BrowserSite::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return S_OK; }
HRESULT BrowserSite::TranslateAccelerator(LPMSG, const GUID*, DWORD) { return S_FALSE; }
HRESULT BrowserSite::GetOptionKeyPath(LPOLESTR* key, DWORD) {
    if (key != nullptr) *key = nullptr;
    return E_NOTIMPL;
}
HRESULT BrowserSite::GetDropTarget(IDropTarget*, IDropTarget** replacement) {
    if (replacement == nullptr) return E_POINTER;
    // The target keeps the site alive and asks it for the handler at each drop, so that a drop
    // after detach opens nothing.
    AddRef();
    const std::shared_ptr<BrowserSite> site(this, [](BrowserSite* kept) { kept->Release(); });
    *replacement = DropTarget::create([site](std::wstring_view address) {
        if (site->detached_ || !site->handlers_.dropped) return;
        const auto dropped = site->handlers_.dropped;
        dropped(address);
    });
    return *replacement != nullptr ? S_OK : E_OUTOFMEMORY;
}
HRESULT BrowserSite::GetExternal(IDispatch** external) {
    if (external != nullptr) *external = nullptr;
    return E_NOTIMPL;
}
HRESULT BrowserSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) {
    if (translated != nullptr) *translated = nullptr;
    return S_FALSE;
}
HRESULT BrowserSite::FilterDataObject(IDataObject*, IDataObject** filtered) {
    if (filtered != nullptr) *filtered = nullptr;
    return S_FALSE;
}

// IDispatch
HRESULT BrowserSite::GetTypeInfoCount(UINT* count) {
    if (count != nullptr) *count = 0;
    return S_OK;
}
HRESULT BrowserSite::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info != nullptr) *info = nullptr;
    return E_NOTIMPL;
}
HRESULT BrowserSite::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT BrowserSite::Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters,
                            VARIANT* result, EXCEPINFO*, UINT*) {
    if (member == DISPID_AMBIENT_DLCONTROL) return answerDownloadControl(result);
    // Other unknown members include the ambient properties the control asks its site for: it
    // then keeps its own defaults.
    if (!handlesBrowserEvent(member)) return DISP_E_MEMBERNOTFOUND;
    if (detached_ || parameters == nullptr) return S_OK;
    const BrowserEventLayout layout = browserEventLayout(member);
    BrowserEventArguments arguments;
    if (const VARIANT* text = argumentAt(*parameters, layout.text)) arguments.text = textOf(*text);
    if (const VARIANT* active = argumentAt(*parameters, layout.activeDocument)) {
        arguments.activeDocument = isTrue(*active);
    }
    if (const VARIANT* flags = argumentAt(*parameters, layout.flags)) {
        arguments.flags = numberOf(*flags);
    }
    if (const VARIANT* origin = argumentAt(*parameters, layout.origin)) {
        arguments.topLevel = isObject(*origin, browser_);
    }
    if (const VARIANT* status = argumentAt(*parameters, layout.statusCode)) {
        arguments.statusCode = numberOf(*status);
    }
    arguments.programsOwn = programNavigating_;
    answer(member, *parameters, arguments);
    // The handlers get a copy of what they keep: the site's handlers stay put even if one of them
    // ends up detaching the site.
    const BrowserHandlers handlers = handlers_;
    dispatchBrowserEvent(handlers, member, arguments);
    return S_OK;
}

// What the control may fetch and run for its pages: pictures, videos and background sounds as
// pages need them, scripts as well, but no ActiveX control is downloaded or run, no Java applet
// and no binary behaviour, and no download shows anything.
HRESULT BrowserSite::answerDownloadControl(VARIANT* result) {
    if (result == nullptr) return E_POINTER;
    VariantInit(result);
    V_VT(result) = VT_I4;
    V_I4(result) = DownloadControl;
    return S_OK;
}

// Writes the answer into the event's out-arguments: the control's own automation object into the
// new-window slot, and the cancel flag.
void BrowserSite::answer(DISPID member, const DISPPARAMS& parameters,
                         const BrowserEventArguments& arguments) const {
    const BrowserEventLayout layout = browserEventLayout(member);
    const BrowserEventAnswer reply = browserEventAnswer(member, arguments);
    if (reply.offerOwnBrowser && browser_ != nullptr) {
        const VARIANT* slot = argumentAt(parameters, layout.newWindowSlot);
        if (slot != nullptr && V_VT(slot) == (VT_BYREF | VT_DISPATCH) &&
            V_DISPATCHREF(slot) != nullptr) {
            IDispatch** target = V_DISPATCHREF(slot);
            IDispatch* application = nullptr;
            // Application hands out a reference of its own, which the slot now carries.
            if (SUCCEEDED(browser_->get_Application(&application))) {
                if (*target != nullptr) (*target)->Release();
                *target = application;
            }
        }
    }
    if (reply.cancel) {
        const VARIANT* flag = argumentAt(parameters, layout.cancel);
        if (flag != nullptr && V_VT(flag) == (VT_BYREF | VT_BOOL) && V_BOOLREF(flag) != nullptr) {
            *V_BOOLREF(flag) = VARIANT_TRUE;
        }
    }
}

}  // namespace sousuo::win32
