#pragma once
// Pictures from the content server reach their controls through this, so that no handler waits
// for the network on the window thread. The real one downloads on a thread of its own
// (remote/picture_download_thread.h); tests use one that downloads at once.

#include <array>
#include <cstddef>

#include "core/controls.h"
#include "core/text.h"

namespace sousuo {

class PictureDownloads {
public:
    virtual ~PictureDownloads() = default;

    /// Asks for the picture at the address and returns at once. When it has arrived, its body
    /// (the empty buffer when the download failed) is written as the control's picture, after
    /// every picture asked for before it; a picture never covers a newer one of the same control.
    /// Window thread.
    void showPicture(Control control, const Text& address) {
        asked_[slotOf(control)] = address;
        requestPicture(control, address);
    }

    /// As showPicture, unless the address is the last picture asked for the control, which the
    /// control then shows or will show once it has arrived: nothing is downloaded again. So a page
    /// whose frames come and go, each completing a navigation that puts the search button's
    /// picture back, costs one download per change of the button's picture, not one per frame. A
    /// failed download counts as shown: its empty picture stays until another picture is asked
    /// for. Window thread.
    void ensurePicture(Control control, const Text& address) {
        if (asked_[slotOf(control)] != address) showPicture(control, address);
    }

protected:
    /// Downloads the picture and writes it, as showPicture says.
    virtual void requestPicture(Control control, const Text& address) = 0;

    /// The pictures asked for so far will not come after all: the next request of each downloads.
    void forgetAskedPictures() { asked_ = {}; }

private:
    static std::size_t slotOf(Control control) { return static_cast<std::size_t>(control); }

    // The address of the last picture asked for each control; empty for none.
    std::array<Text, AllControls.size()> asked_;
};

}  // namespace sousuo
