#include "app/program_skeleton.h"

#include <cstdio>
#include <cstdlib>

#include "core/program_files.h"
#include "core/window_thread.h"
#include "remote/startup_content_loader.h"

namespace sousuo {

ProgramSkeleton::ProgramSkeleton(ProgramToolkit& toolkit, NativeWindow& native, Desktop& desktop,
                                 Fetcher& fetcher)
    : toolkit_(toolkit),
      native_(native),
      window_(native, {.onWindowThread = onWindowThread, .runOnWindowThread = runOnWindowThread},
              [this](std::string_view message) { reportFatalError(message); }),
      pictures_(fetcher, window_),
      context_(window_, desktop, fetcher, pictures_) {}

void ProgramSkeleton::run(const ProgramStart& start) {
    context_.addresses = start.addresses;
    context_.packagedContent = start.packagedContent;
    context_.runDirectory = runDirectory();
    context_.userConfigDir = start.userConfigDir;
    if (!context_.startStartupWorker) {
        context_.startStartupWorker = [this] { startStartupWorker(context_); };
    }

    toolkit_.createWindow(
        [this](Event event, const EventArgs& args) { dispatchEvent(context_, event, args); });
    if (!native_.alive()) reportFatalError(MainWindowLoadFailed);
    // The created event runs while the window is still hidden, so a restored place is in effect
    // when the window is first shown.
    dispatchEvent(context_, Event::created);
    if (native_.alive()) toolkit_.showWindow();

    toolkit_.runLoop();
    finish(0);
}

void ProgramSkeleton::finish(int exitCode, EndReason reason) {
    // A picture still downloading is forgotten, not waited for: the process ends below.
    pictures_.stop();
    runEndSequence(context_, reason, [this] { toolkit_.destroyWindow(); });
    std::fflush(stdout);
    std::fflush(stderr);
    // No static destructors run that a still-running start-up worker could touch.
    std::_Exit(exitCode & 0xFF);
}

void ProgramSkeleton::reportFatalError(std::string_view utf8Message) {
    context_.endInProgress.fetch_add(1);
    toolkit_.showErrorBox(fatalErrorText(0, utf8Message), FatalErrorTitle);
    finish(FatalExitCode, EndReason::fatalError);
}

}  // namespace sousuo
