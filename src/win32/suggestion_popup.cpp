/*
 * Shows suggestion rows in a topmost popup under the query field and passes the user's input back
 * to a suggest::SuggestionController. The popup holds an owner-drawn list box that fills it.
 * Subclasses on the field, the strip and the list box send key presses, text changes, input-method
 * composition, focus loss, row clicks and the context menu to the controller; the popup's own
 * procedure handles drawing and the pacing timer. The constructor builds the windows, and attach()
 * hooks the field and the strip once the controller exists. applyDpi() keeps dpi_, scale_, font_
 * and rowHeight_, which place() and drawRow() read.
 */
#include "win32/suggestion_popup.h"

#include <commctrl.h>

#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/window_scale.h"
#include "suggest/list_place.h"
#include "suggest/suggestion_texts.h"
#include "win32/screen_dpi.h"
#include "win32/wide_text.h"
#include "win32/window_class.h"

namespace sousuo::win32 {
namespace {

constexpr const wchar_t* ClassName = L"SousuoSuggestions";
// The id of the popup's only timer, shared by startTimer() and the WM_TIMER case in
// popupProcedure.
constexpr UINT_PTR PacingTimer = 1;
// One id serves all three subclasses; each is told apart by its procedure when installed or
// removed.
constexpr UINT_PTR SubclassId = 2;
/// Room around a row's text, in layout pixels: above and below, and at its ends.
constexpr int RowPaddingY = 2;
constexpr int RowPaddingX = 6;

// The context menu's own commands; the edit commands go by their messages' numbers.
enum MenuCommand : UINT {
    // Starts at 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 when nothing is chosen; 1 to
    // 3 stay below the edit messages' numbers, so both share one switch.
    selectAllCommand = 1,
    remoteCommand,
    clearHistoryCommand,
};

// Lets MenuHandle destroy the menu on every way out of showContextMenu().
struct MenuDestroyer {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using MenuHandle = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDestroyer>;

// Only these keys go to the controller; Delete counts only with Shift held, where the high bit of
// GetKeyState means the key is down. Any other key gives nullopt and reaches the field unchanged.
std::optional<suggest::ListKey> listKeyOf(WPARAM key) {
    switch (key) {
        case VK_DOWN:
            return suggest::ListKey::down;
        case VK_UP:
            return suggest::ListKey::up;
        case VK_ESCAPE:
            return suggest::ListKey::escape;
        case VK_DELETE:
            if ((GetKeyState(VK_SHIFT) & 0x8000) != 0) return suggest::ListKey::shiftDelete;
            break;
        default:
            break;
    }
    return std::nullopt;
}

std::wstring wide(std::string_view utf8) { return widen(utf8, Utf8CodePage); }

// The buffer has room for the terminator and is cut to the count actually copied; an empty field
// gives an empty string.
std::wstring windowText(HWND handle) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(handle)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(handle, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

// The popup is owned by the strip, so it stays above it and is destroyed with it.
SuggestionPopup::SuggestionPopup(HWND strip, HWND field) : strip_(strip), field_(field) {
    registerWindowClass(ClassName, GetSysColorBrush(COLOR_WINDOW));
    // Shown without activation and never activated by a click: the field keeps the focus.
    popup_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, ClassName,
                             wide(suggest::ListName).c_str(), WS_POPUP | WS_BORDER, 0, 0, 0, 0,
                             strip_, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Without the popup no list is made either; every later method checks the handles it needs.
    if (popup_ == nullptr) return;
    // The pointer is stored before the procedure is swapped, and popupProcedure falls back to
    // DefWindowProcW while it is still zero.
    SetWindowLongPtrW(popup_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(popup_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&popupProcedure));
    applyDpi();  // the row height, asked for while the list box is made
    // Owner-drawn for the history mark; the strings stay in the list box for assistive tools.
    list_ = CreateWindowExW(0, WC_LISTBOXW, wide(suggest::ListName).c_str(),
                            WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                                LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                            0, 0, 0, 0, popup_, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (list_ != nullptr) {
        // Installed at once, since the list box needs no controller to refuse activation.
        SetWindowSubclass(list_, &listProcedure, SubclassId, reinterpret_cast<DWORD_PTR>(this));
        SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    }
}

// Each handle is nulled in its WM_NCDESTROY handler, so only windows still alive are touched here.
SuggestionPopup::~SuggestionPopup() {
    if (field_ != nullptr) RemoveWindowSubclass(field_, &fieldProcedure, SubclassId);
    if (strip_ != nullptr) RemoveWindowSubclass(strip_, &stripProcedure, SubclassId);
    if (popup_ != nullptr) DestroyWindow(popup_);
}

void SuggestionPopup::attach(suggest::SuggestionController& controller) {
    // fieldProcedure and stripProcedure use controller_ without a null check, so they are
    // installed only after it is set.
    controller_ = &controller;
    // Installed after the strip's own: these see the field's messages first.
    SetWindowSubclass(field_, &fieldProcedure, SubclassId, reinterpret_cast<DWORD_PTR>(this));
    SetWindowSubclass(strip_, &stripProcedure, SubclassId, reinterpret_cast<DWORD_PTR>(this));
}

// Returns early when the DPI has not changed. Otherwise it rebuilds the font and row height: at
// 144 DPI the scale comes from 1.5, and a 24-pixel font whose padding scales from 2 to 3 gives
// rows of 24 + 2 × 3 = 30.
void SuggestionPopup::applyDpi() {
    const UINT dpi = dpiOfWindow(strip_ != nullptr ? strip_ : popup_);
    if (dpi == dpi_) return;
    dpi_ = dpi;
    scale_ = windowScaleOf(static_cast<double>(dpi) / LayoutDpi);
    const LOGFONTW message = messageFontAt(dpi);
    font_ = FontObject(CreateFontIndirectW(&message));
    // The metrics are those of the new font, selected for the measurement only; the previous
    // object goes back before the DC is released.
    HDC dc = GetDC(popup_);
    HGDIOBJ previous = SelectObject(dc, font_.get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(popup_, dc);
    rowHeight_ = metrics.tmHeight + 2 * scaledLength(RowPaddingY, scale_);
    if (list_ != nullptr) {
        SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        SendMessageW(list_, LB_SETITEMHEIGHT, 0, rowHeight_);
    }
}

void SuggestionPopup::showList(const std::vector<suggest::Row>& rows,
                               std::optional<std::size_t> selected) {
    // Needs all three windows; the field can be gone once the strip is destroyed.
    if (popup_ == nullptr || list_ == nullptr || field_ == nullptr) return;
    // Checked on every show, so a strip moved to another monitor gets the new size the next time
    // the list opens.
    applyDpi();
    // The rows are made again only when they changed: a move of the selection alone is told to
    // assistive tools as that, not as a new list.
    if (rows != shownRows_) {
        // Drawing is held back while the list is refilled and done once at the end.
        SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
        SendMessageW(list_, LB_RESETCONTENT, 0, 0);
        for (const suggest::Row& row : rows) {
            const LRESULT index = SendMessageW(list_, LB_ADDSTRING, 0,
                                               reinterpret_cast<LPARAM>(wide(row.text).c_str()));
            // Item data 1 marks a history row for drawRow(); no LBS_SORT is set, so indices follow
            // the order of rows. A negative index is a failed add and gets no data.
            if (index >= 0) SendMessageW(list_, LB_SETITEMDATA, index, row.history ? 1 : 0);
        }
        shownRows_ = rows;
        SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list_, nullptr, TRUE);
    }
    // WPARAM(-1) clears the selection.
    SendMessageW(list_, LB_SETCURSEL, selected ? static_cast<WPARAM>(*selected) : WPARAM(-1), 0);
    // place() also shows the popup, so every showList() call makes it visible.
    place(rows.size());
}

void SuggestionPopup::hideList() {
    if (popup_ != nullptr) ShowWindow(popup_, SW_HIDE);
    // Clearing the rows makes the next showList() refill the list even when the rows are the same.
    shownRows_.clear();
}

void SuggestionPopup::setFieldText(const std::string& utf8) {
    if (field_ == nullptr) return;
    // An edit control reports EN_CHANGE for this too, so stripProcedure passes the new text on to
    // the controller.
    SetWindowTextW(field_, wide(utf8).c_str());
    const int end = GetWindowTextLengthW(field_);
    // The caret goes after the last character, with nothing selected.
    SendMessageW(field_, EM_SETSEL, end, end);
}

void SuggestionPopup::startTimer(std::chrono::milliseconds delay) {
    // The same timer again: the waiting one is replaced.
    if (popup_ != nullptr) SetTimer(popup_, PacingTimer, static_cast<UINT>(delay.count()), nullptr);
}

void SuggestionPopup::place(std::size_t rowCount) {
    RECT field{};
    GetWindowRect(field_, &field);
    const int width = suggest::listWidth(field.right - field.left, scale_);
    // The list box fills the client area, one row's height for each row; the border is the
    // popup's, within the width.
    RECT frame{0, 0, width, static_cast<int>(rowCount) * rowHeight_};
    // The frame grows by the border's height; for 5 rows of 20 pixels with a 1-pixel border the
    // popup is 102 high.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(popup_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(popup_, GWL_EXSTYLE)));
    const Size size{width, frame.bottom - frame.top};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // The work area leaves out the taskbar; listPlace() decides where inside it the list fits
    // beside the field.
    GetMonitorInfoW(MonitorFromWindow(field_, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const Rect spot = suggest::listPlace(
        {field.left, field.top, field.right - field.left, field.bottom - field.top}, size,
        {work.left, work.top, work.right - work.left, work.bottom - work.top});
    // SWP_SHOWWINDOW with SWP_NOACTIVATE shows the popup without taking the focus from the field.
    SetWindowPos(popup_, HWND_TOPMOST, spot.left, spot.top, spot.width, spot.height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    RECT client{};
    GetClientRect(popup_, &client);
    // Sized after the popup, as the client area is known only once the frame is set.
    SetWindowPos(list_, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SuggestionPopup::drawRow(const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    RECT box = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &box, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // An empty list box can ask for a row with no item: only the background is filled.
    if (item.itemID == static_cast<UINT>(-1)) return;
    const LRESULT length = SendMessageW(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0);
    if (length < 0) return;
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID,
                                                      reinterpret_cast<LPARAM>(text.data()))));
    // The row font is selected for the drawing only and the previous object is put back at the
    // end.
    HGDIOBJ previous = SelectObject(dc, font_.get());
    SetBkMode(dc, TRANSPARENT);
    const int padding = scaledLength(RowPaddingX, scale_);
    box.left += padding;
    box.right -= padding;
    constexpr UINT Line = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    // The mark is drawn first so the text's box can be narrowed by the mark's width and one more
    // padding, and its ellipsis stops before the mark.
    if (item.itemData != 0) {
        // The history mark at the row's end, in the quieter colour.
        const std::wstring mark = wide(suggest::HistoryMark);
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_GRAYTEXT));
        RECT markBox = box;
        DrawTextW(dc, mark.c_str(), static_cast<int>(mark.size()), &markBox, Line | DT_RIGHT);
        SIZE markSize{};
        GetTextExtentPoint32W(dc, mark.c_str(), static_cast<int>(mark.size()), &markSize);
        box.right -= markSize.cx + padding;
    }
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, Line | DT_END_ELLIPSIS);
    SelectObject(dc, previous);
}

std::string SuggestionPopup::fieldText() const { return narrow(windowText(field_), Utf8CodePage); }

void SuggestionPopup::showContextMenu(LPARAM at) {
    // The list is closed first, so it is not left open under the menu.
    controller_->close();
    MenuHandle menu(CreatePopupMenu());
    if (!menu) return;
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(field_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    // Cut, copy and delete are enabled only when the selection is not empty.
    const bool chosen = start != end;
    const auto enabled = [](bool on) { return on ? MF_ENABLED : MF_GRAYED; };
    struct Item {
        UINT command;
        const wchar_t* text;  // null: a separator
        bool on;
    };
    // The edit control's own menu, in its order, with the list's two items after it.
    const Item items[] = {
        {WM_UNDO, L"撤消(&U)", SendMessageW(field_, EM_CANUNDO, 0, 0) != 0},
        {0, nullptr, false},
        {WM_CUT, L"剪切(&T)", chosen},
        {WM_COPY, L"复制(&C)", chosen},
        {WM_PASTE, L"粘贴(&P)", IsClipboardFormatAvailable(CF_UNICODETEXT) != 0},
        {WM_CLEAR, L"删除(&D)", chosen},
        {0, nullptr, false},
        {selectAllCommand, L"全选(&A)", GetWindowTextLengthW(field_) > 0},
        {0, nullptr, false},
    };
    for (const Item& item : items) {
        if (item.text == nullptr) {
            AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(menu.get(), MF_STRING | enabled(item.on), item.command, item.text);
        }
    }
    AppendMenuW(menu.get(),
                MF_STRING | (controller_->remoteSuggestions() ? MF_CHECKED : MF_UNCHECKED),
                remoteCommand, wide(suggest::RemoteItem).c_str());
    AppendMenuW(menu.get(), MF_STRING, clearHistoryCommand,
                wide(suggest::ClearHistoryItem).c_str());

    // Read as signed shorts, as screen coordinates left of or above the main monitor are negative.
    int x = static_cast<short>(LOWORD(at));
    int y = static_cast<short>(HIWORD(at));
    // WM_CONTEXTMENU gives -1 when the menu comes from the keyboard.
    if (at == static_cast<LPARAM>(-1)) {
        // From the keyboard (Shift+F10, the menu key): under the field's left end.
        RECT field{};
        GetWindowRect(field_, &field);
        x = field.left;
        y = field.bottom;
    }
    // TPM_RETURNCMD returns the chosen command instead of posting WM_COMMAND; dismissing the menu
    // gives 0, which falls through to the default case.
    const UINT command = static_cast<UINT>(TrackPopupMenu(
        menu.get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, x, y, 0, field_, nullptr));
    switch (command) {
        case WM_UNDO:
        case WM_CUT:
        case WM_COPY:
        case WM_PASTE:
        case WM_CLEAR:
            // These command ids are the edit messages themselves, so they are sent straight to the
            // field.
            SendMessageW(field_, command, 0, 0);
            break;
        case selectAllCommand:
            // A start of 0 and an end of -1 select the whole text.
            SendMessageW(field_, EM_SETSEL, 0, -1);
            break;
        case remoteCommand:
            controller_->setRemoteSuggestions(!controller_->remoteSuggestions());
            break;
        case clearHistoryCommand:
            controller_->clearHistory();
            break;
        default:
            break;
    }
}

LRESULT CALLBACK SuggestionPopup::popupProcedure(HWND window, UINT message, WPARAM first,
                                                 LPARAM second) {
    auto* self = reinterpret_cast<SuggestionPopup*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The pointer is zero until the constructor stores it and again after WM_NCDESTROY.
    if (self == nullptr) return DefWindowProcW(window, message, first, second);
    switch (message) {
        case WM_MOUSEACTIVATE:
            // A click on the popup leaves the activation, and with it the focus, where they are.
            return MA_NOACTIVATE;
        case WM_MEASUREITEM:
            // With LBS_OWNERDRAWFIXED this arrives while the list box is being created, which is
            // why the constructor calls applyDpi() first.
            reinterpret_cast<MEASUREITEMSTRUCT*>(second)->itemHeight =
                static_cast<UINT>(self->rowHeight_);
            return TRUE;
        case WM_DRAWITEM:
            self->drawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(second));
            return TRUE;
        case WM_TIMER:
            if (first == PacingTimer) {
                // Killed first, so the timer runs once for each startTimer() call.
                KillTimer(window, PacingTimer);
                if (self->controller_ != nullptr) self->controller_->timerFired();
                return 0;
            }
            break;
        case WM_NCDESTROY:
            // Gone with the strip that owns it.
            self->popup_ = nullptr;
            self->list_ = nullptr;
            // Later messages for this window go straight to DefWindowProcW.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, first, second);
}

LRESULT CALLBACK SuggestionPopup::fieldProcedure(HWND window, UINT message, WPARAM first,
                                                 LPARAM second, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<SuggestionPopup*>(data);
    switch (message) {
        case WM_KEYDOWN:
            // While the input method composes, its keys come as VK_PROCESSKEY, and the controller
            // leaves every key to it besides.
            if (const auto key = listKeyOf(first); key && self->controller_->keyPressed(*key)) {
                // Remembers a taken Escape, so the character TranslateMessage makes from the same
                // key press is dropped in the WM_CHAR case below.
                self->escapeTaken_ = *key == suggest::ListKey::escape;
                return 0;
            }
            self->escapeTaken_ = false;
            break;
        case WM_CHAR:
            // std::exchange clears the flag, so only the one character after the taken key press
            // is dropped.
            if (first == VK_ESCAPE && std::exchange(self->escapeTaken_, false)) return 0;
            break;
        case WM_IME_STARTCOMPOSITION:
            self->controller_->compositionChanged(true);
            break;
        case WM_IME_ENDCOMPOSITION: {
            // The field handles the end of composition before the controller is told of it.
            const LRESULT result = DefSubclassProc(window, message, first, second);
            self->controller_->compositionChanged(false);
            return result;
        }
        case WM_KILLFOCUS:
            // Tab (the strip's dialog keys move the focus on), a click elsewhere, the strip
            // losing the activation: the list closes.
            self->controller_->close();
            break;
        case WM_CONTEXTMENU:
            self->showContextMenu(second);
            return 0;
        case WM_NCDESTROY:
            // Removed here, while the window still exists; nulling field_ keeps the destructor and
            // the other procedures off the dead handle.
            RemoveWindowSubclass(window, &fieldProcedure, SubclassId);
            self->field_ = nullptr;
            break;
        default:
            break;
    }
    return DefSubclassProc(window, message, first, second);
}

LRESULT CALLBACK SuggestionPopup::stripProcedure(HWND window, UINT message, WPARAM first,
                                                 LPARAM second, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<SuggestionPopup*>(data);
    // The field reports EN_CHANGE to its parent, the strip, with its own handle in the second
    // parameter.
    if (message == WM_COMMAND && HIWORD(first) == EN_CHANGE &&
        reinterpret_cast<HWND>(second) == self->field_ && self->field_ != nullptr) {
        self->controller_->textChanged(self->fieldText());
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, &stripProcedure, SubclassId);
        self->strip_ = nullptr;
    }
    return DefSubclassProc(window, message, first, second);
}

LRESULT CALLBACK SuggestionPopup::listProcedure(HWND window, UINT message, WPARAM first,
                                                LPARAM second, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<SuggestionPopup*>(data);
    switch (message) {
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // Taken here, not by the list box, which would take the focus from the field.
            const LRESULT hit = SendMessageW(window, LB_ITEMFROMPOINT, 0, second);
            if (HIWORD(hit) == 0 && self->controller_ != nullptr) {
                self->controller_->rowClicked(LOWORD(hit));
            }
            // Every click is taken here, so the list box never sets its own selection; the
            // selection comes only from showList().
            return 0;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(window, &listProcedure, SubclassId);
            break;
        default:
            break;
    }
    return DefSubclassProc(window, message, first, second);
}

}  // namespace sousuo::win32
