#include "app/program_skeleton.h"

#include <cstdio>
#include <system_error>

#include "core/process_exit.h"
#include "core/program_files.h"
#include "core/window_thread.h"
#include "remote/startup_content_loader.h"

namespace sousuo {

ProgramSkeleton::ProgramSkeleton(ProgramToolkit& toolkit, Desktop& desktop, Fetcher& fetcher)
    : toolkit_(toolkit),
      window_({.onWindowThread = onWindowThread, .runOnWindowThread = runOnWindowThread},
              [this](std::string_view message) { reportFatalError(message); }),
      pictures_(fetcher, window_),
      context_(window_, desktop, fetcher, pictures_) {}

void ProgramSkeleton::run(const ProgramStart& start) {
    context_.addresses = start.addresses;
    context_.packagedContent = start.packagedContent;
    context_.runDirectory = runDirectory();
    context_.userConfigDir = start.userConfigDir;
    if (start.warmUp) {
        context_.startWarmUp = [this, work = start.warmUp] {
            try {
                warmUp_ = std::thread(work);
            } catch (const std::system_error&) {
                // No thread: whatever the warm-up readies is readied on first use instead.
            }
        };
    }
    if (!context_.startStartupWorker) {
        context_.startStartupWorker = [this] { startStartupWorker(context_); };
    }

    NativeWindow* native = toolkit_.createWindow(
        [this](Event event, const EventArgs& args) { dispatchEvent(context_, event, args); });
    if (!native || !native->alive()) reportFatalError(MainWindowLoadFailed);
    window_.bind(*native);
    // The created event runs while the window is still hidden, so a restored place is in effect
    // when the window is first shown.
    dispatchEvent(context_, Event::created);
    if (native->alive()) toolkit_.showWindow();

    toolkit_.runLoop();
    finish(0);
}

void ProgramSkeleton::finish(int exitCode, EndReason reason) {
    // A picture still downloading is forgotten, not waited for: the process ends below.
    pictures_.stop();
    // The warm-up only loads what the first search needs; the process does not end under it.
    if (warmUp_.joinable()) warmUp_.join();
    runEndSequence(context_, reason, [this] { toolkit_.destroyWindow(); });
    std::fflush(stdout);
    std::fflush(stderr);
    // No static destructors run that a still-running start-up worker could touch.
    exitProcessNow(exitCode);
}

void ProgramSkeleton::reportFatalError(std::string_view utf8Message) {
    context_.endInProgress.fetch_add(1);
    toolkit_.showErrorBox(fatalErrorText(0, utf8Message), FatalErrorTitle);
    finish(FatalExitCode, EndReason::fatalError);
}

}  // namespace sousuo
