#include "gtk/program.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/end_sequence.h"
#include "app/events.h"
#include "app/window_model.h"
#include "core/charset.h"
#include "core/picture_download_thread.h"
#include "core/program_files.h"
#include "gtk/gtk_desktop.h"
#include "gtk/gtk_native_window.h"
#include "gtk/keyboard_access.h"
#include "gtk/main_window.h"
#include "gtk/single_instance.h"
#include "gtk/summon.h"
#include "gtk/window_thread.h"
#include "placement/position_file.h"
#include "remote/link_opening.h"
#include "remote/startup_content_loader.h"
#include "search/search_command.h"
#include "transport/content_file_fetcher.h"
#include "transport/helper_fetcher.h"
#include "transport/helper_protocol.h"
#include "transport/module_fetcher.h"

namespace sousuo::gtk {
namespace {

class Program {
public:
    explicit Program(bool packagedContent, const Text& contentBaseUrl);
    [[noreturn]] void run(const ProgramSetup& setup);

private:
    /// Puts the text into the query field and runs the search command as Enter would.
    void searchFromCommandLine(const std::string& utf8Text);
    /// A later start's request: the strip comes to the user, and searches when asked to.
    void onLaterStart(const StripRequest& request);
    [[noreturn]] void finish(int exitCode, EndReason reason = EndReason::normal);
    [[noreturn]] void reportFatalError(std::int32_t code, std::string_view utf8Message);

    ModuleFetcher downloads_;
    // Built for the packaged content: its files, read in place of every download.
    std::optional<ContentFileFetcher> contentFiles_;
    Fetcher& fetcher_;
    GtkNativeWindow nativeWindow_;
    WindowModel window_{nativeWindow_, windowThreadHandOff(),
                        [this](std::string_view message) { reportFatalError(0, message); }};
    GtkDesktop desktop_{[this](int exitCode) { finish(exitCode); }};
    PictureDownloadThread pictures_{fetcher_, window_};
    AppContext context_{window_, desktop_, fetcher_, pictures_};
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<SingleInstance> instance_;
};

Program::Program(bool packagedContent, const Text& contentBaseUrl)
    : contentFiles_(packagedContent ? std::make_optional<ContentFileFetcher>(contentBaseUrl,
                                                                             findContentFolder())
                                    : std::nullopt),
      fetcher_(contentFiles_ ? static_cast<Fetcher&>(*contentFiles_) : downloads_) {}

void Program::run(const ProgramSetup& setup) {
    const Addresses& addresses = setup.addresses;
    const CommandLine commandLine =
        parseCommandLine(setup.arguments, "sousuo " + std::string(ProgramVersion) +
                                              "\ncontent: " + addresses.contentBaseUrl +
                                              "\nsearch: " + addresses.searchUrlPrefix + "\n");
    if (commandLine.exitCode) {
        std::fputs(commandLine.out.c_str(), stdout);
        std::fputs(commandLine.err.c_str(), stderr);
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(*commandLine.exitCode);
    }

    // sousuo places its own window on the screen, which only X11 allows; on a Wayland session
    // it runs through XWayland.
    gdk_set_allowed_backends("x11");
    // The window draws nothing with OpenGL, so GDK need not load a GL driver at start-up (which
    // costs time and tens of MiB, more so on software rendering); the web engine keeps its own.
    const bool glChosenByUser = g_getenv("GDK_GL") != nullptr;
    if (!glChosenByUser) g_setenv("GDK_GL", "disable", TRUE);
    g_set_prgname("sousuo");
    markWindowThread();

    context_.addresses = addresses;
    context_.runDirectory = runDirectory();
    if (!context_.runDirectory.empty() && chdir(context_.runDirectory.c_str()) != 0) {
        // The current directory only matters for relative paths, and the program uses none.
    }
    context_.userConfigDir = g_get_user_config_dir();
    // The start-up downloads begin once the strip is on the screen: their thread and helper
    // would otherwise share the processor with the window's first showing.
    context_.startStartupWorker = [this] {
        mainWindow_->afterFirstMap([this] {
            if (context_.endInProgress.load() == 0) startStartupWorker(context_);
        });
    };
    // The search button's pictures download in this process, on a thread of their own; the
    // start-up worker through the helper, so that the idle strip does not keep the downloads'
    // libraries. The packaged content's files need neither.
    if (!contentFiles_) {
        context_.openStartupFetcher = [this]() -> std::unique_ptr<Fetcher> {
            return std::make_unique<HelperFetcher>(findProgramFile(helper::HelperName), downloads_);
        };
    }

    if (!gtk_init_check(nullptr, nullptr)) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "%s: cannot open the X display \"%s\"\n", MainWindowLoadFailed.data(),
                     display ? display : "");
        std::fflush(stderr);
        _exit(FatalExitCode & 0xFF);
    }

    if (!glChosenByUser) g_unsetenv("GDK_GL");  // not for the web engine's processes
    // Pango reads the font configuration on a thread of its own from the moment the font map
    // exists, and the first control that shows text waits for it. Made now, that reading runs
    // beside GTK's theme loading instead of after it.
    pango_cairo_font_map_get_default();

    // After GTK's start, which would set the X11 class to "Sousuo" from the program name.
    gdk_set_program_class("sousuo");

    // A strip already runs on this display: it takes the request, and this start ends.
    instance_ = std::make_unique<SingleInstance>(setup.applicationId);
    if (instance_->claim(commandLine.request, [this](const StripRequest& request) {
            onLaterStart(request);
        }) == Claim::forwarded) {
        std::fflush(stdout);
        _exit(0);
    }

    mainWindow_ = std::make_unique<MainWindow>(
        [this](Event event, const EventArgs& args) { dispatchEvent(context_, event, args); },
        toUtf8(addresses.searchUrlPrefix),
        // A search downloads its busy picture first thing: have the download module in by then.
        [this] {
            if (!contentFiles_) downloads_.load();
        });
    nativeWindow_.attach(mainWindow_.get());
    desktop_.attach(mainWindow_.get());
    makeStripAccessible(
        *mainWindow_,
        {.report = [this](Event event) { dispatchEvent(context_, event); },
         .bannerTarget =
             [this] { return openableLink(context_.texts.bannerLink()).value_or(""); }});

    // The created event runs while the window is still hidden, so a restored place is in effect
    // when the window is first shown.
    dispatchEvent(context_, Event::created);
    if (mainWindow_->alive()) mainWindow_->show();
    if (commandLine.request.search && mainWindow_->alive()) {
        searchFromCommandLine(*commandLine.request.search);
    }

    gtk_main();
    finish(0);
}

void Program::searchFromCommandLine(const std::string& utf8Text) {
    gtk_entry_set_text(mainWindow_->queryEdit(), utf8Text.c_str());
    gtk_editable_set_position(GTK_EDITABLE(mainWindow_->queryEdit()), -1);
    EventArgs enter;
    enter.keyCode = EnterKeyCode;
    dispatchEvent(context_, Event::queryKeyDown, enter);
}

void Program::onLaterStart(const StripRequest& request) {
    if (context_.endInProgress.load() > 0 || !mainWindow_ || !mainWindow_->alive()) return;
    summonStrip(*mainWindow_);
    if (request.search) searchFromCommandLine(*request.search);
}

void Program::finish(int exitCode, EndReason reason) {
    // A picture still downloading is forgotten, not waited for: the process ends below.
    pictures_.stop();
    runEndSequence(context_, reason, [this] { mainWindow_->destroy(); });
    std::fflush(stdout);
    std::fflush(stderr);
    // _exit: no static destructors run that a still-running start-up worker could touch.
    _exit(exitCode & 0xFF);
}

void Program::reportFatalError(std::int32_t code, std::string_view utf8Message) {
    context_.endInProgress.fetch_add(1);
    runMessageBox(fatalErrorText(code, utf8Message), std::string(FatalErrorTitle),
                  GTK_MESSAGE_ERROR);
    finish(FatalExitCode, EndReason::fatalError);
}

}  // namespace

void runProgram(const ProgramSetup& setup) {
    // Lives until the process ends: the program always leaves through _exit.
    static Program program(setup.packagedContent, setup.addresses.contentBaseUrl);
    program.run(setup);
}

}  // namespace sousuo::gtk
