#pragma once
// The program's picture downloads: one worker (newest_request_worker.h) that downloads the
// pictures one after another, in the order asked for, and writes each through the property-access
// interface (which decodes the picture on the worker, then hands the frames to the window thread
// and waits for it there).

#include "core/fetcher.h"
#include "core/newest_request_worker.h"
#include "core/picture_downloads.h"
#include "core/window_access.h"

namespace sousuo {

class PictureDownloadThread : public PictureDownloads {
public:
    /// The fetcher and the window must outlive this object. The thread starts (through
    /// startThread) with the first request, so a strip that never searches has none.
    PictureDownloadThread(Fetcher& fetcher, WindowAccess& window,
                          ThreadStart startThread = newThread);

    /// Forgets the waiting requests and returns at once, never waiting for the network; a picture
    /// that arrives later is not written. (One already being handed to the window may still
    /// arrive there.) Any thread. Destroying the object stops it and waits for a download in
    /// flight to give up (at most the fetch time-outs); the program never does, it ends the
    /// process after stop().
    void stop() { worker_.stop(); }

protected:
    /// Queues the download. A request of the same control that is still waiting is dropped: its
    /// picture would only have been covered by this one. Nothing after stop(). When the thread
    /// cannot be started, the waiting requests are forgotten (the controls keep their pictures)
    /// and the next request tries again. Window thread.
    void requestPicture(Control control, const Text& address) override {
        if (!worker_.ask(control, address)) forgetAskedPictures();
    }

private:
    NewestRequestWorker<Control, Text, Bytes> worker_;
};

}  // namespace sousuo
