#pragma once
// The program's picture downloads: one thread that downloads the pictures one after another, in
// the order asked for, and writes each through the property-access interface (which decodes the
// picture on this thread, then hands the frames to the window thread and waits for it there).

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "core/fetcher.h"
#include "core/picture_downloads.h"
#include "core/window_access.h"

namespace sousuo {

class PictureDownloadThread : public PictureDownloads {
public:
    /// Starts a thread that runs the work; throws std::system_error when the system has none to
    /// give.
    using ThreadStart = std::function<std::thread(std::function<void()> work)>;
    static std::thread newThread(std::function<void()> work) {
        return std::thread(std::move(work));
    }

    /// The fetcher and the window must outlive this object. The thread starts (through
    /// startThread) with the first request, so a strip that never searches has none.
    PictureDownloadThread(Fetcher& fetcher, WindowAccess& window,
                          ThreadStart startThread = newThread)
        : fetcher_(fetcher), window_(window), startThread_(std::move(startThread)) {}
    /// Stops, then waits for a download in flight to give up (at most the fetch time-outs). The
    /// program never gets here: it calls stop() and ends the process.
    ~PictureDownloadThread() override;
    PictureDownloadThread(const PictureDownloadThread&) = delete;
    PictureDownloadThread& operator=(const PictureDownloadThread&) = delete;

    /// Forgets the waiting requests and returns at once, never waiting for the network; a picture
    /// that arrives later is not written. (One already being handed to the window may still
    /// arrive there.) Any thread.
    void stop();

protected:
    /// Queues the download. A request of the same control that is still waiting is dropped: its
    /// picture would only have been covered by this one. Nothing after stop(). When the thread
    /// cannot be started, the waiting requests are forgotten (the controls keep their pictures)
    /// and the next request tries again. Window thread.
    void requestPicture(Control control, const Text& address) override;

private:
    struct Request {
        Control control;
        Text address;
    };

    void run();

    Fetcher& fetcher_;
    WindowAccess& window_;
    ThreadStart startThread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> waiting_;
    bool stopped_ = false;
    std::thread thread_;
};

}  // namespace sousuo
