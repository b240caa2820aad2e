/*
 * Connects the newest-request worker to this program: each address is fetched through the fetcher,
 * and the bytes are written as that control's picture through the window access.
 */
#include "remote/picture_download_thread.h"

#include <utility>

namespace sousuo {

PictureDownloadThread::PictureDownloadThread(Fetcher& fetcher, WindowAccess& window,
                                             ThreadStart startThread)
    : worker_([&fetcher](const Text& address) { return fetcher.fetch(address); },
              [&window](const Control& control, Bytes picture) {
                  writeBytes(window, control, prop::picture, picture);
              },
              std::move(startThread)) {}

}  // namespace sousuo
