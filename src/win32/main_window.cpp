#include "win32/main_window.h"

#include <commctrl.h>
#include <imm.h>

#include <string>
#include <utility>

#include "app/parent_offset.h"
#include "search/results_notice.h"
#include "win32/wide_text.h"
#include "win32/window_class.h"

namespace sousuo::win32 {
namespace {

constexpr const wchar_t* ClassName = L"SousuoStrip";
#ifndef WM_DPICHANGED
constexpr UINT WM_DPICHANGED = 0x02E0;
#endif

RECT primaryMonitorArea() {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcMonitor;
}

int modifiersNow() {
    const auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    return (down(VK_SHIFT) ? ShiftModifier : 0) | (down(VK_CONTROL) ? ControlModifier : 0) |
           (down(VK_MENU) ? AltModifier : 0);
}

std::wstring windowText(HWND handle) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(handle)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(handle, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The shared style of a label.
const LabelStyle& styleOf(Control control) {
    for (const LabelStyle& style : LabelStyles) {
        if (style.control == control) return style;
    }
    return LabelStyles.front();
}

}  // namespace

MainWindow::MainWindow(EventSink sink, std::string utf8SearchUrlPrefix)
    : sink_(std::move(sink)), searchUrlPrefix_(std::move(utf8SearchUrlPrefix)) {
    registerWindowClass(ClassName, GetSysColorBrush(COLOR_BTNFACE));
    const RECT screen = primaryMonitorArea();
    const Rect place =
        centredIn({screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top},
                  CollapsedSize);
    // Without WS_CLIPCHILDREN: the group box draws only its frame, so the window's own background
    // has to be painted beneath it.
    window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, ClassName,
                              wideOf(Text(ProgramVersion)).c_str(), WS_POPUP, place.left, place.top,
                              CollapsedSize.width, CollapsedSize.height, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) return;
    handles_[Control::mainWindow] = window_;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure));
    buildControls();
    // The window's DPI is its monitor's, known once the window exists: the strip grows to it and
    // is centred again.
    applyDpi(dpiOfWindow(window_));
    const Rect strip =
        centredIn({screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top},
                  scaledSize(CollapsedSize, scale_));
    SetWindowPos(window_, nullptr, strip.left, strip.top, strip.width, strip.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::applyDpi(UINT dpi) {
    dpi_ = dpi;
    scale_ = windowScaleOf(static_cast<double>(dpi) / LayoutDpi);
    const LOGFONTW message = messageFontAt(dpi);
    messageFont_ = FontObject(CreateFontIndirectW(&message));
    for (const Control control : {Control::queryEdit, Control::toolbarGroup}) {
        if (HWND handle = windowOf(control)) {
            SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(messageFont_.get()), TRUE);
        }
    }
    for (const Control control : {Control::dragLabel, Control::bannerLabel}) {
        if (Label* shown = labels_.find(control)) shown->setScale(scale_, messageFont_.get());
    }
    for (const Control control :
         {Control::closeButton, Control::resetButton, Control::searchButton}) {
        if (PictureBox* box = pictures_.find(control)) box->setScale(scale_);
    }
    layoutControls();
}

void MainWindow::layoutControls() {
    const auto layout = scaledLayout(scale_);
    const auto entryOf = [&layout](Control control) -> const ControlLayout& {
        for (const ControlLayout& entry : layout) {
            if (entry.control == control) return entry;
        }
        return layout[0];
    };
    const int stripHeight = layout[0].height;
    for (const ControlLayout& entry : layout) {
        HWND handle = windowOf(entry.control);
        if (handle == nullptr || handle == window_) continue;
        const auto [parentLeft, parentTop] = parentOffset(entry.control, [&](Control parent) {
            return Point{entryOf(parent).left, entryOf(parent).top};
        });
        Span vertical{parentTop + entry.top, entry.height};
        if (entry.control == Control::queryEdit) {
            // As tall as the font needs: its cell, the sunken edge above and below and a pixel
            // of room on each side.
            HDC dc = GetDC(handle);
            HGDIOBJ previous = SelectObject(dc, messageFont_.get());
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc, &metrics);
            SelectObject(dc, previous);
            ReleaseDC(handle, dc);
            constexpr int EdgesAndRoom = 2 * (2 + 1);
            vertical = fittedFieldSpan(vertical, metrics.tmHeight + EdgesAndRoom, stripHeight);
        }
        SetWindowPos(handle, nullptr, parentLeft + entry.left, vertical.start, entry.width,
                     vertical.length, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (results_) results_->fitToHost();
}

MainWindow::~MainWindow() { destroy(); }

void MainWindow::buildControls() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const auto press = [this](Event event) { return [this, event] { sink_(event, {}); }; };
    for (const ControlLayout& entry : WindowLayout) {
        const Point place = windowPlaceOf(entry.control);
        HWND handle = nullptr;
        switch (entry.control) {
            case Control::mainWindow:
                continue;
            case Control::dragLabel:
            case Control::bannerLabel: {
                auto label = std::make_unique<Label>(window_, place.x, place.y, entry.width,
                                                     entry.height, styleOf(entry.control),
                                                     press(*leftDownEventOf(entry.control)));
                handle = label->handle();
                labels_[entry.control] = std::move(label);
                break;
            }
            case Control::closeButton:
            case Control::resetButton:
            case Control::searchButton: {
                auto box = std::make_unique<PictureBox>(window_, place.x, place.y, entry.width,
                                                        entry.height,
                                                        press(*leftDownEventOf(entry.control)));
                handle = box->handle();
                pictures_[entry.control] = std::move(box);
                break;
            }
            case Control::queryEdit:
                handle = CreateWindowExW(
                    WS_EX_CLIENTEDGE, WC_EDITW, L"",
                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | ES_AUTOHSCROLL, place.x,
                    place.y, entry.width, entry.height, window_, nullptr, instance, nullptr);
                SetWindowSubclass(handle, &editProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
                break;
            case Control::toolbarGroup:
                handle = CreateWindowExW(0, WC_BUTTONW, L"",
                                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_GROUPBOX,
                                         place.x, place.y, entry.width, entry.height, window_,
                                         nullptr, instance, nullptr);
                break;
            case Control::resultsBrowser:
                // The results browser's host, without a border: the browser control fills it
                // from the first search on.
                handle = CreateWindowExW(0, WC_STATICW, L"",
                                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                         place.x, place.y, entry.width, entry.height, window_,
                                         nullptr, instance, nullptr);
                if (handle != nullptr) {
                    results_ = std::make_unique<ResultsView>(
                        handle, browserHandlers(), [this](std::wstring_view address) {
                            return noticeForAddress(ResultsNotice::unreachable,
                                                    narrow(address, Utf8CodePage),
                                                    searchUrlPrefix_);
                        });
                }
                break;
        }
        if (handle == nullptr) continue;
        // The picture boxes draw no text of their own: their window text names them for
        // assistive tools. (The group box and the results' host would draw theirs.)
        if (entry.kind == ControlKind::pictureBox) {
            SetWindowTextW(handle, widen(entry.accessibleName, Utf8CodePage).c_str());
        }
        handles_[entry.control] = handle;
    }
    // A control earlier in the layout lies above a later one: each goes to the bottom in turn.
    for (const ControlLayout& entry : WindowLayout) {
        if (HWND handle = windowOf(entry.control); handle != nullptr && handle != window_) {
            SetWindowPos(handle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
}

Point MainWindow::controlPlace(Control control) const {
    HWND handle = windowOf(control);
    if (handle == nullptr || handle == window_) return {};
    RECT rect{};
    GetWindowRect(handle, &rect);
    MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&rect), 2);
    const auto [parentLeft, parentTop] =
        parentOffset(control, [this](Control parent) { return controlPlace(parent); });
    return {rect.left - parentLeft, rect.top - parentTop};
}

Size MainWindow::controlSize(Control control) const {
    HWND handle = windowOf(control);
    if (handle == nullptr) return {};
    RECT rect{};
    GetWindowRect(handle, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

void MainWindow::placeControl(Control control, int left, int top) {
    HWND handle = windowOf(control);
    if (handle == nullptr || handle == window_) return;
    const auto [parentLeft, parentTop] =
        parentOffset(control, [this](Control parent) { return controlPlace(parent); });
    SetWindowPos(handle, nullptr, left + parentLeft, top + parentTop, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::sizeControl(Control control, int width, int height) {
    HWND handle = windowOf(control);
    if (handle == nullptr || handle == window_) return;
    SetWindowPos(handle, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (control == Control::resultsBrowser && results_) results_->fitToHost();
}

BrowserHandlers MainWindow::browserHandlers() {
    return {
        .statusText =
            [this](std::wstring_view statusText) {
                EventArgs args;
                args.text = textOf(statusText);
                sink_(Event::browserStatusText, args);
            },
        .newWindow =
            [this](std::wstring_view address, bool byUser) {
                // The handler opens this address when it is a web address, and the last status
                // text otherwise.
                EventArgs args;
                args.text = textOf(address);
                args.byUser = byUser;
                sink_(Event::browserNewWindow, args);
            },
        .navigateComplete = [this] { sink_(Event::browserNavigateComplete, {}); },
        .navigateFailed = {},  // the view shows the program's page itself
        .dropped = {},         // the view opens its drops itself
    };
}

Point MainWindow::windowPlace() const {
    RECT rect{};
    GetWindowRect(window_, &rect);
    return {rect.left, rect.top};
}

void MainWindow::moveWindow(int left, int top) {
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::setWindowSize(int width, int height) {
    SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::stripStateChanged(bool /*expanded*/, std::span<const Control> tabOrder) {
    tabOrder_ = tabOrder;
}

bool MainWindow::visible(Control control) const { return IsWindowVisible(windowOf(control)) != 0; }
void MainWindow::setVisible(Control control, bool visible) {
    ShowWindow(windowOf(control), visible ? SW_SHOWNA : SW_HIDE);
}
bool MainWindow::enabled(Control control) const { return IsWindowEnabled(windowOf(control)) != 0; }
void MainWindow::setEnabled(Control control, bool enabled) {
    EnableWindow(windowOf(control), enabled);
}

void MainWindow::setWindowTitle(const Text& title) {
    SetWindowTextW(window_, wideOf(title).c_str());
}
Text MainWindow::labelCaption(Control label) const {
    return textOf(labels_.find(label)->caption());
}
void MainWindow::setLabelCaption(Control label, const Text& caption) {
    labels_.find(label)->setCaption(wideOf(caption));
}
// The query keeps every character GB18030 has, not only GBK's, where the system has the tables.
Text MainWindow::editText() const {
    return narrow(windowText(windowOf(Control::queryEdit)), gb18030CodePage());
}
void MainWindow::setEditText(const Text& text) {
    SetWindowTextW(windowOf(Control::queryEdit), widen(text, gb18030CodePage()).c_str());
}

void MainWindow::showPicture(Control pictureBox, Picture picture) {
    pictures_.find(pictureBox)->setPicture(std::move(picture));
}
int MainWindow::displayMode(Control pictureBox) const {
    return pictures_.find(pictureBox)->displayMode();
}
void MainWindow::setDisplayMode(Control pictureBox, int mode) {
    pictures_.find(pictureBox)->setDisplayMode(mode);
}

std::intptr_t MainWindow::beginCaptionDrag(std::intptr_t second) {
    // The system moves the window with the pointer until the button is released. The label that
    // took the press gives up the mouse first.
    ReleaseCapture();
    return SendMessageW(window_, WM_NCLBUTTONDOWN, HTCAPTION, second);
}

void MainWindow::show() {
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
    focusControl(Control::queryEdit);
}

Control MainWindow::focusedControl() const {
    // The focus may be deep inside a control (the browser control's own windows).
    for (HWND focus = GetFocus(); focus != nullptr && focus != window_; focus = GetParent(focus)) {
        if (const auto control = controlOf(focus)) return *control;
    }
    return Control::mainWindow;
}

void MainWindow::focusControl(Control control) {
    if (control == Control::resultsBrowser && results_) {
        results_->focus();
        return;
    }
    HWND handle = windowOf(control);
    if (handle == nullptr) return;
    SetFocus(handle);
    // The query field comes with its text selected, as on Linux, so that typing replaces it.
    if (control == Control::queryEdit) SendMessageW(handle, EM_SETSEL, 0, -1);
}

void MainWindow::returnFocus() {
    const Control remembered = std::exchange(focusOnReturn_, Control::mainWindow);
    if (remembered == Control::mainWindow || windowOf(remembered) == nullptr) {
        // Nothing to go back to, as at the first activation: the keys typed next go to the
        // query field, not to the bare window.
        focusControl(Control::queryEdit);
    } else if (remembered == Control::resultsBrowser && results_) {
        results_->focus();
    } else {
        // The query field keeps its caret and selection as the user left them.
        SetFocus(windowOf(remembered));
    }
}

void MainWindow::placeInputMethod() {
    // The input method keeps its composition and candidate windows where it last placed them on
    // the screen: a move or a resize of the strip moves the caret without telling it.
    HWND edit = windowOf(Control::queryEdit);
    POINT caret{};
    if (edit == nullptr || GetFocus() != edit || !GetCaretPos(&caret)) return;
    HIMC context = ImmGetContext(edit);
    if (context == nullptr) return;
    COMPOSITIONFORM composition{};
    composition.dwStyle = CFS_POINT;
    composition.ptCurrentPos = caret;
    ImmSetCompositionWindow(context, &composition);
    // The candidates below the field's line.
    RECT field{};
    GetClientRect(edit, &field);
    CANDIDATEFORM candidates{};
    candidates.dwIndex = 0;
    candidates.dwStyle = CFS_CANDIDATEPOS;
    candidates.ptCurrentPos = POINT{caret.x, field.bottom};
    ImmSetCandidateWindow(context, &candidates);
    ImmReleaseContext(edit, context);
}

bool MainWindow::handleDialogKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || window_ == nullptr) {
        return false;
    }
    if (message.hwnd != window_ && !IsChild(window_, message.hwnd)) return false;
    const auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    if (down(VK_CONTROL) || down(VK_MENU)) return false;
    focusControl(nextInTabOrder(focusedControl(), down(VK_SHIFT), tabOrder_));
    return true;
}

void MainWindow::destroy() {
    if (window_ != nullptr) DestroyWindow(window_);
}

void MainWindow::reportDestroy() {
    if (destroyReported_) return;
    destroyReported_ = true;
    sink_(Event::willBeDestroyed, {});
}

LRESULT CALLBACK MainWindow::procedure(HWND window, UINT message, WPARAM first, LPARAM second) {
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, first, second);
    switch (message) {
        case WM_CLOSE:
            // A close request from the system (Alt+F4) always goes on to destroy the window; it
            // is reported while the window still stands where it is.
            self->reportDestroy();
            DestroyWindow(window);
            return 0;
        case WM_WINDOWPOSCHANGED:
            self->placeInputMethod();
            return DefWindowProcW(window, message, first, second);
        case WM_ENDSESSION:
            // The session ends (a log-off, a shutdown): the process may be ended as soon as this
            // returns, so the window closes now as a close from the system does, its place saved
            // first.
            if (first != FALSE) {
                self->reportDestroy();
                DestroyWindow(window);
            }
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(first) == WA_INACTIVE) {
                self->focusOnReturn_ = self->focusedControl();
            } else if (HIWORD(first) == 0) {
                self->returnFocus();
                return 0;
            }
            return DefWindowProcW(window, message, first, second);
        case WM_DPICHANGED: {
            // Dragged onto a monitor of another DPI, or its DPI changed: the system suggests the
            // window's new rectangle at the new scale.
            const RECT* suggested = reinterpret_cast<const RECT*>(second);
            SetWindowPos(window, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            self->applyDpi(HIWORD(first));
            return 0;
        }
        case WM_DESTROY:
            self->reportDestroy();
            // The browser control lets go of its host before the host goes.
            self->results_.reset();
            // The children go with the window: forget them before their owners do.
            self->pictures_.clear();
            self->labels_.clear();
            self->handles_.clear();
            self->window_ = nullptr;
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, first, second);
    }
}

LRESULT CALLBACK MainWindow::editProcedure(HWND window, UINT message, WPARAM first, LPARAM second,
                                           UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<MainWindow*>(data);
    switch (message) {
        case WM_SETFOCUS:
            // The focus arriving in the field: a search is coming.
            self->sink_(Event::searchComing, {});
            break;
        case WM_MOUSEMOVE:
            // The pointer arriving over the field; the system says when it leaves again.
            if (!self->pointerInField_) {
                self->pointerInField_ = true;
                TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
                TrackMouseEvent(&track);
                self->sink_(Event::searchComing, {});
            }
            break;
        case WM_MOUSELEAVE:
            self->pointerInField_ = false;
            break;
        default:
            break;
    }
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        // A key in the field, whatever the input method makes of it, is a sign too.
        self->sink_(Event::searchComing, {});
        EventArgs args;
        args.keyCode = static_cast<int>(first);
        args.modifiers = modifiersNow();
        self->sink_(Event::queryKeyDown, args);
        if (!IsWindow(window)) return 0;  // the handler ended the program's window
    }
    // Enter has nothing to do in a one-line field; without this it would beep.
    if (message == WM_CHAR && (first == L'\r' || first == L'\n')) return 0;
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, &editProcedure, 1);
    return DefSubclassProc(window, message, first, second);
}

}  // namespace sousuo::win32
