#include "remote/picture_download_thread.h"

#include <algorithm>
#include <system_error>

namespace sousuo {

PictureDownloadThread::~PictureDownloadThread() {
    stop();
    if (thread_.joinable()) thread_.join();
}

void PictureDownloadThread::requestPicture(Control control, const Text& address) {
    {
        const std::lock_guard lock(mutex_);
        if (stopped_) return;
        // With a stalled server the requests would pile up behind the one in flight; only the
        // newest of a control can still be seen for long, so it takes the older one's place.
        std::erase_if(waiting_, [control](const Request& r) { return r.control == control; });
        waiting_.push_back({control, address});
    }
    wake_.notify_one();
    if (thread_.joinable()) return;
    try {
        thread_ = startThread_([this] { run(); });
    } catch (const std::system_error&) {
        // No thread: the program goes on, and the button keeps the picture it has.
        {
            const std::lock_guard lock(mutex_);
            waiting_.clear();
        }
        forgetAskedPictures();
    }
}

void PictureDownloadThread::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        waiting_.clear();
    }
    wake_.notify_one();
}

void PictureDownloadThread::run() {
    // One request at a time: the pictures are written in the order asked for, so an older one
    // never arrives after a newer one of the same control.
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopped_ || !waiting_.empty(); });
        if (stopped_) return;
        const Request request = std::move(waiting_.front());
        waiting_.pop_front();

        lock.unlock();
        const Bytes picture = fetcher_.fetch(request.address);
        lock.lock();
        if (stopped_) return;

        // The write waits for the window thread, which may be asking for the next picture: the
        // lock is not held across it.
        lock.unlock();
        writeBytes(window_, request.control, prop::picture, picture);
        lock.lock();
    }
}

}  // namespace sousuo
