// Drops on the results view: the address each kind of data carries, which open (the shared rule
// of core/web_address.h), the effect shown to the source, and the site's target reaching the
// program's handler only while it is attached.

#include "win32/browser/drop_target.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "win32/browser/browser_site.h"
#include "win32/com_ptr.h"

namespace sousuo::win32 {
namespace {

// Data of a drag as another program offers it: each format's bytes in global memory.
class FakeData final : public IDataObject {
public:
    // The object starts with one reference, which the caller's ComPtr takes over through put. The
    // destructor is private, so only Release ends its life.
    static FakeData* make() { return new FakeData(); }

    void text(std::wstring_view text) { put(CF_UNICODETEXT, wideBytes(text)); }
    void link(std::wstring_view link) {
        put(static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"UniformResourceLocatorW")),
            wideBytes(link));
    }
    // Builds a CF_HDROP block: a DROPFILES header whose pFiles offset points just past itself,
    // with fWide set. One wide path with its own null follows, then one more null that ends the
    // list.
    void file(std::wstring_view path) {
        DROPFILES head{};
        head.pFiles = sizeof head;
        head.fWide = TRUE;
        std::vector<char> bytes(sizeof head);
        std::memcpy(bytes.data(), &head, sizeof head);
        const std::vector<char> name = wideBytes(path);
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.insert(bytes.end(), sizeof(wchar_t), '\0');  // the list's end
        put(CF_HDROP, bytes);
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!IsEqualIID(id, IID_IUnknown) && !IsEqualIID(id, IID_IDataObject)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    // Deletes the object when the count reaches zero and returns the count left.
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    // Only formats that were put, and only as global memory, are served. Each call copies the
    // bytes into a new movable block. pUnkForRelease stays null, so the receiver frees the block
    // with the medium.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        const auto found = formats_.find(format->cfFormat);
        if (found == formats_.end() || !(format->tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
        HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, found->second.size());
        std::memcpy(GlobalLock(global), found->second.data(), found->second.size());
        GlobalUnlock(global);
        *medium = {};
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = global;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    // Checks only that the format is present; the medium type is not checked here.
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        return formats_.count(format->cfFormat) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        // Cleared before the refusal so the caller never reads an unset device pointer.
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }

private:
    FakeData() = default;
    ~FakeData() = default;

    // Copies the characters' native wide bytes and then appends one wide null, which is how
    // CF_UNICODETEXT and the link format end their text.
    static std::vector<char> wideBytes(std::wstring_view text) {
        const auto* begin = reinterpret_cast<const char*>(text.data());
        std::vector<char> bytes(begin, begin + text.size() * sizeof(wchar_t));
        bytes.resize(bytes.size() + sizeof(wchar_t), '\0');  // the closing null character
        return bytes;
    }
    // Putting the same format again replaces its earlier bytes.
    void put(CLIPFORMAT format, std::vector<char> bytes) { formats_[format] = std::move(bytes); }

    ULONG references_ = 1;
    std::map<CLIPFORMAT, std::vector<char>> formats_;
};

struct Drop {
    const char* what;
    void (*fill)(FakeData&);
    std::wstring address;  // what the data carries
    bool opens;
};

const Drop Drops[] = {
    {"a script as text",
     [](FakeData& d) { d.text(L"javascript:void(document.body.style.background='red')"); },
     L"javascript:void(document.body.style.background='red')", false},
    {"a data: page as a link", [](FakeData& d) { d.link(L"data:text/html,<b>x</b>"); },
     L"data:text/html,<b>x</b>", false},
    {"plain words", [](FakeData& d) { d.text(L"plain words\r\nmore"); }, L"plain words", false},
    {"nothing of use", [](FakeData&) {}, L"", false},
    {"a link as text", [](FakeData& d) { d.text(L"  http://a.test/x?y \r\nsecond"); },
     L"http://a.test/x?y", true},
    {"a link", [](FakeData& d) { d.link(L"https://a.test/"); }, L"https://a.test/", true},
    {"a file", [](FakeData& d) { d.file(L"C:\\pages\\local page.html"); },
     L"file:///C:/pages/local%20page.html", true},
    // The file comes before the link and the text that come with it.
    {"a file with a script",
     [](FakeData& d) {
         d.file(L"C:\\a.html");
         d.text(L"javascript:alert(1)");
     },
     L"file:///C:/a.html", true},
};

TEST(DropTarget, OnlyWebAddressesAndFilesOpenWithACopyOrLinkEffect) {
    for (const Drop& drop : Drops) {
        SCOPED_TRACE(drop.what);
        ComPtr<FakeData> data;
        *data.put() = FakeData::make();
        drop.fill(*data.get());
        // The address is read from the data regardless of whether it then opens.
        EXPECT_EQ(dropAddress(data.get()), drop.address);

        std::vector<std::wstring> opened;
        ComPtr<DropTarget> target;
        *target.put() = DropTarget::create([&](std::wstring_view a) { opened.emplace_back(a); });
        // When copy, move and link are all offered, an openable drop is answered with copy alone.
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        ASSERT_EQ(target->DragEnter(data.get(), 0, {}, &effect), S_OK);
        EXPECT_EQ(effect, drop.opens ? DWORD{DROPEFFECT_COPY} : DWORD{DROPEFFECT_NONE});
        effect = DROPEFFECT_MOVE | DROPEFFECT_LINK;
        // DragOver receives no data; the target goes by what it saw at DragEnter. When copy is not
        // offered, the answer for an openable drop falls back to link.
        ASSERT_EQ(target->DragOver(0, {}, &effect), S_OK);
        EXPECT_EQ(effect, drop.opens ? DWORD{DROPEFFECT_LINK} : DWORD{DROPEFFECT_NONE});
        effect = DROPEFFECT_MOVE;  // a move would delete the source: never taken
        ASSERT_EQ(target->DragOver(0, {}, &effect), S_OK);
        EXPECT_EQ(effect, DWORD{DROPEFFECT_NONE});
        effect = DROPEFFECT_COPY;
        // Only an openable drop reaches the callback, and it passes exactly one address.
        ASSERT_EQ(target->Drop(data.get(), 0, {}, &effect), S_OK);
        EXPECT_EQ(opened, drop.opens ? std::vector<std::wstring>{drop.address}
                                     : std::vector<std::wstring>{});
    }
}

TEST(DropTarget, TheSitesTargetReachesTheProgramOnlyWhileAttached) {
    std::vector<std::wstring> dropped;
    BrowserHandlers handlers;
    handlers.dropped = [&](std::wstring_view address) { dropped.emplace_back(address); };
    ComPtr<BrowserSite> site;
    *site.put() = BrowserSite::create(nullptr, handlers);
    ASSERT_TRUE(site);
    ComPtr<IDropTarget> target;
    // The site gives out its own drop target, whatever target the control proposes; here the
    // control proposes none.
    ASSERT_EQ(site->GetDropTarget(nullptr, target.put()), S_OK);

    ComPtr<FakeData> data;
    *data.put() = FakeData::make();
    data->link(L"http://a.test/");
    DWORD effect = DROPEFFECT_LINK;
    ASSERT_EQ(target->Drop(data.get(), 0, {}, &effect), S_OK);
    // After detach the target still answers S_OK to a drop, but the program's handler is no longer
    // called, so only the first drop is recorded.
    site->detach();
    effect = DROPEFFECT_LINK;
    ASSERT_EQ(target->Drop(data.get(), 0, {}, &effect), S_OK);
    EXPECT_EQ(dropped, std::vector<std::wstring>{L"http://a.test/"});
}

}  // namespace
}  // namespace sousuo::win32
