#pragma once
// The results view's drop target, in place of the control's own: a link, a file or a text dropped
// from another program opens in the view when dropMayOpen (core/web_address.h) lets it, the rule
// the GTK view follows too; anything else, a script address above all, is refused before the
// control sees it. Window thread only (OLE calls it there, inside its drag loop).

#include "win32/windows_api.h"
// clang-format off
#include <ole2.h>
#include <oleidl.h>
// clang-format on

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

namespace sousuo::win32 {

/// The address the data of a drop carries: the first of its files as a file: URL, else its URL,
/// else the first line of its text. "" when it has none of these.
std::wstring dropAddress(IDataObject* data);

/// The effect shown for a drop whose address may open, out of those the source allows: a copy or
/// a link, never a move (the source would delete what it moved).
DWORD dropEffect(bool opens, DWORD allowed);

class DropTarget final : public IDropTarget {
public:
    /// A target that hands each address it may open to open, with one reference held by the caller
    /// (a ComPtr adopts it).
    static DropTarget* create(std::function<void(std::wstring_view address)> open);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDropTarget
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL place,
                                        DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL place, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL place,
                                   DWORD* effect) override;

private:
    explicit DropTarget(std::function<void(std::wstring_view address)> open);
    ~DropTarget() = default;

    std::atomic<ULONG> references_{1};
    std::function<void(std::wstring_view address)> open_;
    bool opens_ = false;  // whether the drag now over the view carries an address that may open
};

}  // namespace sousuo::win32
