/*
 * Turns the data of a drag into one address and decides whether the view may open it. A Medium
 * wraps one clipboard format's HGLOBAL and releases it. dropAddress tries three sources in turn:
 * the first dropped file as a file: URL, then a UniformResourceLocatorW link, then plain text
 * passed to droppedTextAddress. DragEnter checks that address once and keeps the answer in opens_
 * for DragOver. Drop reads the data again and hands an address that may open to the open_
 * callback.
 */
#include "win32/browser/drop_target.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <new>
#include <vector>

#include "core/web_address.h"
#include "win32/wide_text.h"

namespace sousuo::win32 {
namespace {

// The medium of one format of the data, released when it goes.
class Medium {
public:
    Medium(IDataObject* data, CLIPFORMAT format) {
        FORMATETC wanted{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        // held_ is true only when GetData succeeded with an HGLOBAL medium, so global() returns
        // null for any other outcome and callers only need to test global().
        held_ = data != nullptr && SUCCEEDED(data->GetData(&wanted, &medium_)) &&
                medium_.tymed == TYMED_HGLOBAL;
    }
    ~Medium() {
        if (held_) ReleaseStgMedium(&medium_);
    }
    Medium(const Medium&) = delete;
    Medium& operator=(const Medium&) = delete;

    HGLOBAL global() const { return held_ ? medium_.hGlobal : nullptr; }

    // The medium as a text of wide characters, up to its first zero or its end.
    std::wstring text() const {
        if (!global()) return {};
        const auto* chars = static_cast<const wchar_t*>(GlobalLock(global()));
        if (chars == nullptr) return {};
        // This bound ends the scan at the block's end when the text has no terminating zero; for
        // example, a 10-byte block yields at most 5 characters.
        const std::size_t most = GlobalSize(global()) / sizeof(wchar_t);
        std::size_t length = 0;
        while (length < most && chars[length] != L'\0') ++length;
        std::wstring result(chars, length);
        GlobalUnlock(global());
        return result;
    }

private:
    STGMEDIUM medium_{};
    bool held_ = false;
};

std::wstring firstFileUrl(IDataObject* data) {
    const Medium files(data, CF_HDROP);
    if (!files.global()) return {};
    auto drop = static_cast<HDROP>(GlobalLock(files.global()));
    if (drop == nullptr) return {};
    std::wstring url;
    // When called with no buffer, DragQueryFileW returns the length of file 0 in characters
    // without its terminating zero, which is why the buffer below gets length + 1.
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    if (length > 0 && length != 0xFFFFFFFF) {
        std::vector<wchar_t> path(length + 1);
        DragQueryFileW(drop, 0, path.data(), length + 1);
        // The platform's own escapes: spaces, "#" and "%" in a name stay part of the path. A
        // buffer too small is told the size it needs.
        std::vector<wchar_t> buffer(1024);
        DWORD size = static_cast<DWORD>(buffer.size());
        HRESULT result = UrlCreateFromPathW(path.data(), buffer.data(), &size, 0);
        // E_POINTER with a larger size means the 1024-character buffer was too small, so there is
        // one retry. For example, a URL that needs 1500 characters grows the buffer to 1501.
        if (result == E_POINTER && size > buffer.size()) {
            buffer.resize(size + 1);
            size = static_cast<DWORD>(buffer.size());
            result = UrlCreateFromPathW(path.data(), buffer.data(), &size, 0);
        }
        if (result == S_OK) url.assign(buffer.data(), size);
    }
    GlobalUnlock(files.global());
    return url;
}

bool mayOpen(std::wstring_view address) { return dropMayOpen(narrow(address, Utf8CodePage)); }

}  // namespace

std::wstring dropAddress(IDataObject* data) {
    if (std::wstring url = firstFileUrl(data); !url.empty()) return url;
    // The format is registered on the first call only and reused by every later drop.
    static const auto LinkFormat =
        static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"UniformResourceLocatorW"));
    if (std::wstring link = Medium(data, LinkFormat).text(); !link.empty()) return link;
    const std::string text = narrow(Medium(data, CF_UNICODETEXT).text(), Utf8CodePage);
    return widen(droppedTextAddress(text), Utf8CodePage);
}

DWORD dropEffect(bool opens, DWORD allowed) {
    if (!opens) return DROPEFFECT_NONE;
    if (allowed & DROPEFFECT_COPY) return DROPEFFECT_COPY;
    // When copying is not allowed, this yields DROPEFFECT_LINK if the source allows a link, and
    // DROPEFFECT_NONE otherwise.
    return allowed & DROPEFFECT_LINK;
}

DropTarget* DropTarget::create(std::function<void(std::wstring_view address)> open) {
    return new (std::nothrow) DropTarget(std::move(open));
}

DropTarget::DropTarget(std::function<void(std::wstring_view address)> open)
    : open_(std::move(open)) {}

HRESULT DropTarget::QueryInterface(REFIID id, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!IsEqualIID(id, IID_IUnknown) && !IsEqualIID(id, IID_IDropTarget)) return E_NOINTERFACE;
    *object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
}

ULONG DropTarget::AddRef() { return ++references_; }

ULONG DropTarget::Release() {
    const ULONG left = --references_;
    // create hands out the first reference, so the object deletes itself once every holder has
    // released it.
    if (left == 0) delete this;
    return left;
}

HRESULT DropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
    if (effect == nullptr) return E_POINTER;
    // DragOver receives no data, so the verdict is decided once on entry and kept in opens_ for
    // the rest of the drag.
    opens_ = mayOpen(dropAddress(data));
    *effect = dropEffect(opens_, *effect);
    return S_OK;
}

HRESULT DropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
    if (effect == nullptr) return E_POINTER;
    *effect = dropEffect(opens_, *effect);
    return S_OK;
}

HRESULT DropTarget::DragLeave() {
    opens_ = false;
    return S_OK;
}

HRESULT DropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
    if (effect == nullptr) return E_POINTER;
    // Drop decides again from its own data rather than relying on opens_, and clears opens_ so the
    // next drag starts fresh.
    opens_ = false;
    const std::wstring address = dropAddress(data);
    const bool opens = mayOpen(address);
    *effect = dropEffect(opens, *effect);
    if (opens && open_) open_(address);
    return S_OK;
}

}  // namespace sousuo::win32
