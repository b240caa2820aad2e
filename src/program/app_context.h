#pragma once
// Everything a handler works with, passed to every handler instead of globals.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/addresses.h"
#include "core/desktop.h"
#include "core/fetcher.h"
#include "core/picture_downloads.h"
#include "core/window_access.h"
#include "program/global_texts.h"

namespace sousuo {

/// How far MainWindow stands left of and above the strip's own place. While expanded the window
/// is moved so that it stays within its monitor's work area; collapsed it stands at the strip's
/// place and both are 0. Window thread only.
struct PlaceShift {
    std::int32_t left = 0;
    std::int32_t top = 0;
};

struct AppContext {
    AppContext(WindowAccess& windowAccess, Desktop& desktopServices, Fetcher& fetcherToUse,
               PictureDownloads& pictureDownloads)
        : window(windowAccess),
          desktop(desktopServices),
          fetcher(fetcherToUse),
          pictures(pictureDownloads) {}
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    WindowAccess& window;
    Desktop& desktop;
    Fetcher& fetcher;
    /// The search button's pictures, downloaded off the window thread.
    PictureDownloads& pictures;

    Addresses addresses;
    /// The content is read from the package's own files, not from a server: the content address
    /// (and so the home page) stands for no server.
    bool packagedContent = false;
    GlobalTexts texts;
    /// Whether the process's one hover-tip window exists (see handlers/balloon_tip.h). Window
    /// thread only.
    bool tipWindowCreated = false;
    PlaceShift expandShift;

    /// The directory of the executable, without a trailing slash.
    std::string runDirectory;
    /// The user's configuration directory (where the position file goes when runDirectory is not
    /// writable).
    std::string userConfigDir;

    /// Raised by the end command and by a fatal error; while above 0 no event reaches a handler,
    /// on any thread.
    std::atomic<int> endInProgress{0};
    /// True once the program is ending (endInProgress above 0): the window may be going, so
    /// nothing more is written to it.
    bool ending() const { return endInProgress.load() > 0; }

    /// Told of every search that ran, with its query (the suggestions' history). Window thread.
    /// Empty when nothing listens.
    std::function<void(const Text& query)> searchRan;
    /// Starts the program's own readying for a coming search (its download module loaded) on a
    /// thread the program owns; the first sign of a coming search takes it, so it runs once.
    /// Empty: nothing to ready. Window thread.
    std::function<void()> startWarmUp;
    /// Starts the start-up worker. Empty in tests that do not want one.
    std::function<void()> startStartupWorker;
    /// Opens the downloads of the start-up worker, which ends them by destroying them when it is
    /// done. Empty, or a nullptr from it: the worker downloads through fetcher.
    std::function<std::unique_ptr<Fetcher>()> openStartupFetcher;
};

}  // namespace sousuo
