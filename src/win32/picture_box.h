#pragma once
// A picture box: a child window that shows a decoded picture (animations play) in one of three
// display modes over the button face. Window thread only.

#include <functional>
#include <vector>

#include "pictures/picture.h"
#include "win32/windows_api.h"

namespace sousuo::win32 {

class PictureBox {
public:
    /// Creates the child window; a left press on it, or Space or Enter while it has the keyboard
    /// focus, calls onPress. The focus shows as the system's focus frame.
    PictureBox(HWND parent, int left, int top, int width, int height,
               std::function<void()> onPress);
    ~PictureBox();
    PictureBox(const PictureBox&) = delete;
    PictureBox& operator=(const PictureBox&) = delete;

    HWND handle() const { return window_; }

    /// Shows the decoded picture in place of the one before; a picture without frames leaves
    /// the box bare.
    void setPicture(Picture picture);
    /// 0 natural size at the top-left, 1 stretched over the box, 2 centred and shrunk to fit.
    void setDisplayMode(int mode);
    int displayMode() const { return mode_; }
    /// A picture at its natural size (display mode 0) is drawn this many times as large: the
    /// window's scale.
    void setScale(double scale);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM first, LPARAM second);
    void paint(HDC dc);
    void scheduleNextFrame();

    HWND window_ = nullptr;
    std::function<void()> onPress_;
    int mode_ = 0;
    double scale_ = 1.0;
    std::vector<PictureFrame> frames_;  // premultiplied BGRA, as the blend wants it
    std::size_t current_ = 0;
};

}  // namespace sousuo::win32
