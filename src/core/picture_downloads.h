#pragma once
// Pictures from the content server reach their controls through this, so that no handler waits
// for the network on the window thread. The real one downloads on a thread of its own
// (remote/picture_download_thread.h); tests use one that downloads at once.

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
    virtual void showPicture(Control control, const Text& address) = 0;
};

}  // namespace sousuo
