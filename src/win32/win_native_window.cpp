// The strip's Win32 window as the window model sees it: each call translates to Win32 (and the
// program's Text to UTF-16 and back).

#include <string>
#include <utility>

#include "app/forwarding_native_window.h"
#include "win32/main_window.h"
#include "win32/wide_text.h"

namespace sousuo::win32 {
namespace {

std::wstring windowText(HWND handle) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(handle)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(handle, text.data(), static_cast<int>(text.size()))));
    return text;
}

class WinNativeWindow : public ForwardingNativeWindow<MainWindow> {
public:
    using ForwardingNativeWindow::ForwardingNativeWindow;

    std::pair<int, int> windowPlace() override {
        RECT rect{};
        GetWindowRect(window_->window(), &rect);
        return {rect.left, rect.top};
    }
    void moveWindow(int left, int top) override {
        SetWindowPos(window_->window(), nullptr, left, top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void setWindowWidth(int width) override {
        window_->setWindowSize(width, window_->windowSize().second);
    }
    void setWindowHeight(int height) override {
        window_->setWindowSize(window_->windowSize().first, height);
    }

    // The window measures its controls itself (parent-relative).
    std::pair<int, int> controlSize(Control control) override {
        return window_->controlSize(control);
    }

    bool visible(Control control) override {
        return IsWindowVisible(window_->handleOf(control)) != 0;
    }
    void setVisible(Control control, bool visible) override {
        ShowWindow(window_->handleOf(control), visible ? SW_SHOWNA : SW_HIDE);
    }
    bool enabled(Control control) override {
        return IsWindowEnabled(window_->handleOf(control)) != 0;
    }
    void setEnabled(Control control, bool enabled) override {
        EnableWindow(window_->handleOf(control), enabled);
    }

    void setWindowTitle(const Text& title) override {
        SetWindowTextW(window_->window(), wideOf(title).c_str());
    }
    Text labelCaption(Control label) override { return textOf(window_->label(label)->caption()); }
    void setLabelCaption(Control label, const Text& caption) override {
        window_->label(label)->setCaption(wideOf(caption));
    }
    // The query keeps every character GB18030 has, not only GBK's, where the system has the
    // tables.
    Text editText() override {
        return narrow(windowText(window_->handleOf(Control::queryEdit)), gb18030CodePage());
    }
    void setEditText(const Text& text) override {
        SetWindowTextW(window_->handleOf(Control::queryEdit),
                       widen(text, gb18030CodePage()).c_str());
    }

    void showPicture(Control pictureBox, Picture picture) override {
        window_->pictureBox(pictureBox)->setPicture(std::move(picture));
    }

    std::intptr_t beginCaptionDrag(std::intptr_t second) override {
        // The system moves the window with the pointer until the button is released. The label
        // that took the press gives up the mouse first.
        ReleaseCapture();
        return SendMessageW(window_->window(), WM_NCLBUTTONDOWN, HTCAPTION, second);
    }
};

}  // namespace

std::unique_ptr<NativeWindow> makeNativeWindow(const std::unique_ptr<MainWindow>& window) {
    return std::make_unique<WinNativeWindow>(window);
}

}  // namespace sousuo::win32
