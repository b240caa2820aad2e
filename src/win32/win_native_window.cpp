#include "win32/win_native_window.h"

#include <string>
#include <utility>

#include "win32/wide_text.h"
#include "win32/window_thread.h"

namespace sousuo::win32 {
namespace {

std::wstring windowText(HWND handle) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(handle)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(handle, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

std::intptr_t WinNativeWindow::handleOf(Control control) const {
    return alive() ? reinterpret_cast<std::intptr_t>(window_->handleOf(control)) : 0;
}

std::pair<int, int> WinNativeWindow::windowPlace() {
    RECT rect{};
    GetWindowRect(window_->window(), &rect);
    return {rect.left, rect.top};
}
void WinNativeWindow::moveWindow(int left, int top) {
    SetWindowPos(window_->window(), nullptr, left, top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
void WinNativeWindow::setWindowWidth(int width) {
    window_->setWindowSize(width, window_->windowSize().second);
}
void WinNativeWindow::setWindowHeight(int height) {
    window_->setWindowSize(window_->windowSize().first, height);
}

bool WinNativeWindow::visible(Control control) {
    return IsWindowVisible(window_->handleOf(control)) != 0;
}
void WinNativeWindow::setVisible(Control control, bool visible) {
    ShowWindow(window_->handleOf(control), visible ? SW_SHOWNA : SW_HIDE);
}
bool WinNativeWindow::enabled(Control control) {
    return IsWindowEnabled(window_->handleOf(control)) != 0;
}
void WinNativeWindow::setEnabled(Control control, bool enabled) {
    EnableWindow(window_->handleOf(control), enabled);
}

void WinNativeWindow::setWindowTitle(const Text& title) {
    SetWindowTextW(window_->window(), wideOf(title).c_str());
}
Text WinNativeWindow::labelCaption(Control label) {
    return textOf(window_->label(label)->caption());
}
void WinNativeWindow::setLabelCaption(Control label, const Text& caption) {
    window_->label(label)->setCaption(wideOf(caption));
}
// The query keeps every character GB18030 has, not only GBK's, where the system has the tables.
Text WinNativeWindow::editText() {
    return narrow(windowText(window_->handleOf(Control::queryEdit)), gb18030CodePage());
}
void WinNativeWindow::setEditText(const Text& text) {
    SetWindowTextW(window_->handleOf(Control::queryEdit), widen(text, gb18030CodePage()).c_str());
}

void WinNativeWindow::showPicture(Control pictureBox, Picture picture) {
    window_->pictureBox(pictureBox)->setPicture(std::move(picture));
}
int WinNativeWindow::displayMode(Control pictureBox) {
    return window_->pictureBox(pictureBox)->displayMode();
}
void WinNativeWindow::setDisplayMode(Control pictureBox, int mode) {
    window_->pictureBox(pictureBox)->setDisplayMode(mode);
}

std::intptr_t WinNativeWindow::beginCaptionDrag(std::intptr_t second) {
    // The system moves the window with the pointer until the button is released. The label that
    // took the press gives up the mouse first.
    ReleaseCapture();
    return SendMessageW(window_->window(), WM_NCLBUTTONDOWN, HTCAPTION, second);
}

WindowThreadHandOff windowThreadHandOff() {
    return {.onWindowThread = onWindowThread, .runOnWindowThread = runOnWindowThread};
}

}  // namespace sousuo::win32
