#pragma once
// The life of the process, once for every platform: the order of the start, the end and the
// fatal error. A platform gives it its toolkit's side (ProgramToolkit) and keeps only the
// toolkit's own steps (its start-up, its window, its loop, its message box).

#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "app/end_sequence.h"
#include "app/events.h"
#include "app/native_window.h"
#include "app/window_model.h"
#include "program/app_context.h"
#include "remote/picture_download_thread.h"

namespace sousuo {

/// What the program skeleton asks of a toolkit. Window thread only.
class ProgramToolkit {
public:
    virtual ~ProgramToolkit() = default;

    /// Creates MainWindow, hidden, with its events going to `sink`, and gives it; null when it
    /// could not be created. The toolkit owns the window.
    virtual NativeWindow* createWindow(EventSink sink) = 0;
    /// Shows MainWindow for the first time.
    virtual void showWindow() = 0;
    /// Runs the message loop until MainWindow has gone.
    virtual void runLoop() = 0;
    /// Destroys MainWindow if it exists; its destroy event no longer reaches a handler.
    virtual void destroyWindow() = 0;
    /// Shows a message box with the error icon and one OK button (UTF-8 texts) and returns when it
    /// has been closed.
    virtual void showErrorBox(const std::string& text, std::string_view title) = 0;
};

/// What the start needs beyond the toolkit.
struct ProgramStart {
    Addresses addresses;
    /// See AppContext::packagedContent.
    bool packagedContent = false;
    /// The user's configuration folder (see AppContext::userConfigDir).
    std::string userConfigDir;
    /// What readies the program for its first search off the window thread; run once, at the
    /// first sign of a coming search, on a thread the skeleton owns and joins at the end.
    std::function<void()> warmUp;
};

class ProgramSkeleton {
public:
    /// The toolkit, the desktop and the fetcher must outlive the skeleton.
    ProgramSkeleton(ProgramToolkit& toolkit, Desktop& desktop, Fetcher& fetcher);
    ProgramSkeleton(const ProgramSkeleton&) = delete;
    ProgramSkeleton& operator=(const ProgramSkeleton&) = delete;

    /// What the handlers work with. A platform may set what only it has (a start-up worker that
    /// waits for the window's first showing, the start-up downloads) before run().
    AppContext& context() { return context_; }

    /// The start: the context's addresses and folders, MainWindow created (a fatal error when it
    /// cannot be), the created event while it is still hidden (which restores the saved place and
    /// starts the start-up worker), the first showing, then the message loop; when the loop ends,
    /// the end with exit code 0. Never returns.
    [[noreturn]] void run(const ProgramStart& start);
    /// The end: the picture downloads forgotten, the warm-up waited for, the end sequence
    /// (MainWindow destroyed), then the process ends with the exit code (exitProcessNow,
    /// core/process_exit.h).
    [[noreturn]] void finish(int exitCode, EndReason reason = EndReason::normal);
    /// A fatal error: no handler runs any more, the error box shows the message (UTF-8), then the
    /// end with FatalExitCode that keeps the global texts.
    [[noreturn]] void reportFatalError(std::string_view utf8Message);

private:
    ProgramToolkit& toolkit_;
    WindowModel window_;
    PictureDownloadThread pictures_;
    AppContext context_;
    std::thread warmUp_;
};

}  // namespace sousuo
