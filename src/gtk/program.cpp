#include "gtk/program.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/program_skeleton.h"
#include "core/charset.h"
#include "core/process_exit.h"
#include "core/program_files.h"
#include "gtk/gtk_desktop.h"
#include "gtk/keyboard_access.h"
#include "gtk/main_window.h"
#include "gtk/single_instance.h"
#include "gtk/suggestion_popup.h"
#include "gtk/summon.h"
#include "gtk/window_thread.h"
#include "remote/link_opening.h"
#include "remote/startup_content_loader.h"
#include "suggest/state_folder.h"
#include "suggest/suggestion_controller.h"
#include "transport/content_file_fetcher.h"
#include "transport/helper_fetcher.h"
#include "transport/helper_protocol.h"
#include "transport/module_fetcher.h"

namespace sousuo::gtk {
namespace {

// GTK's side of the program: its start-up, the window, GTK's main loop and its message box. The
// order of the start, the end and the fatal error are the skeleton's.
class Program : public ProgramToolkit {
public:
    explicit Program(bool packagedContent, const Text& contentBaseUrl);
    [[noreturn]] void run(const ProgramSetup& setup);

    NativeWindow* createWindow(EventSink sink) override;
    void showWindow() override;
    void runLoop() override { gtk_main(); }
    void destroyWindow() override {
        if (mainWindow_) mainWindow_->destroy();
    }
    void showErrorBox(const std::string& text, std::string_view title) override {
        runMessageBox(text, std::string(title), GTK_MESSAGE_ERROR);
    }

private:
    /// Searches for the text (UTF-8) as Enter in the query field would.
    void searchAsked(const std::string& utf8Text) {
        EventArgs args;
        args.text = fromUtf8(utf8Text);
        dispatchEvent(skeleton_.context(), Event::searchAsked, args);
    }
    /// A later start's request: the strip comes to the user, and searches when asked to.
    void onLaterStart(const StripRequest& request);
    /// SIGTERM (a logout), SIGINT and SIGHUP: the end of a close from the system.
    static gboolean onEndSignal(gpointer self);

    ModuleFetcher downloads_;
    // Built for the packaged content: its files, read in place of every download.
    std::optional<ContentFileFetcher> contentFiles_;
    Fetcher& fetcher_;
    std::string searchUrlPrefix_;                   // UTF-8
    std::optional<std::string> commandLineSearch_;  // UTF-8
    std::unique_ptr<MainWindow> mainWindow_;
    GtkDesktop desktop_{[this](int exitCode) { skeleton_.finish(exitCode); }};
    std::unique_ptr<SuggestionPopup> suggestionPopup_;
    std::unique_ptr<suggest::SuggestionController> suggestions_;
    ProgramSkeleton skeleton_{*this, desktop_, fetcher_};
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

    const std::string folder = runDirectory();
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
        // The current directory only matters for relative paths, and the program uses none.
    }
    AppContext& context = skeleton_.context();
    // The start-up downloads begin once the strip is on the screen: their thread and helper
    // would otherwise share the processor with the window's first showing.
    context.startStartupWorker = [this, &context] {
        mainWindow_->afterFirstMap([&context] {
            if (context.endInProgress.load() == 0) startStartupWorker(context);
        });
    };
    // The search button's pictures download in this process, on a thread of their own; the
    // start-up worker through the helper, so that the idle strip does not keep the downloads'
    // libraries. The packaged content's files need neither.
    if (!contentFiles_) {
        context.openStartupFetcher = [this]() -> std::unique_ptr<Fetcher> {
            return std::make_unique<HelperFetcher>(findProgramFile(helper::HelperName), downloads_);
        };
    }

    if (!gtk_init_check(nullptr, nullptr)) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "%s: cannot open the X display \"%s\"\n", MainWindowLoadFailed.data(),
                     display ? display : "");
        std::fflush(stderr);
        exitProcessNow(FatalExitCode);
    }

    if (!glChosenByUser) g_unsetenv("GDK_GL");  // not for the web engine's processes
    // Pango reads the font configuration on a thread of its own from the moment the font map
    // exists, and the first control that shows text waits for it. Made now, that reading runs
    // beside GTK's theme loading instead of after it.
    pango_cairo_font_map_get_default();

    // A logout's SIGTERM, an interrupt and a hang-up end the program as a close from the system
    // does: the place is saved, then the end sequence runs. GLib turns each signal into an event
    // of the main loop, where that may run (a signal handler could do none of it).
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) g_unix_signal_add(signal, onEndSignal, this);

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

    searchUrlPrefix_ = toUtf8(addresses.searchUrlPrefix);
    commandLineSearch_ = commandLine.request.search;
    skeleton_.run(
        {.addresses = addresses,
         .packagedContent = contentFiles_.has_value(),
         .userConfigDir = g_get_user_config_dir(),
         // A search downloads its busy picture first thing: have the download module
         // in by then.
         .warmUp = contentFiles_ ? std::function<void()>() : [this] { downloads_.load(); }});
}

NativeWindow* Program::createWindow(EventSink sink) {
    mainWindow_ = std::make_unique<MainWindow>(std::move(sink), searchUrlPrefix_);
    if (!mainWindow_->alive()) return nullptr;
    desktop_.bind(*mainWindow_);
    AppContext& context = skeleton_.context();
    // The suggestions ask the server through the downloads in this process (never the packaged
    // content's files); a picked row searches as a search asked for from outside does.
    suggestionPopup_ = std::make_unique<SuggestionPopup>(mainWindow_->queryEdit());
    suggestions_ = std::make_unique<suggest::SuggestionController>(
        *suggestionPopup_, downloads_,
        suggest::SuggestionController::Setup{
            .urlPrefix = context.addresses.suggestUrlPrefix,
            .stateFolder = suggest::stateFolder(),
            .runSearch = [this](const std::string& utf8) { searchAsked(utf8); }});
    suggestionPopup_->attach(*suggestions_);
    context.searchRan = [this](const Text& query) { suggestions_->searchRan(toUtf8(query)); };
    makeStripAccessible(
        *mainWindow_,
        {.report = [&context](Event event) { dispatchEvent(context, event); },
         .bannerTarget =
             [&context] { return openableLink(context.texts.bannerLink()).value_or(""); }});
    return mainWindow_.get();
}

void Program::showWindow() {
    mainWindow_->show();
    // A search asked for on the command line runs once the strip is on the screen.
    if (commandLineSearch_ && mainWindow_->alive()) searchAsked(*commandLineSearch_);
}

gboolean Program::onEndSignal(gpointer self) {
    auto& program = *static_cast<Program*>(self);
    if (program.mainWindow_ && program.mainWindow_->alive()) {
        program.mainWindow_->close();  // the loop ends once the window has gone
    } else if (!program.skeleton_.context().ending()) {
        program.skeleton_.finish(0);
    }
    return G_SOURCE_CONTINUE;
}

void Program::onLaterStart(const StripRequest& request) {
    if (skeleton_.context().ending() || !mainWindow_ || !mainWindow_->alive()) return;
    summonStrip(*mainWindow_);
    // Summoned into its query field, the strip is about to search.
    dispatchEvent(skeleton_.context(), Event::searchComing);
    if (request.search) searchAsked(*request.search);
}

}  // namespace

void runProgram(const ProgramSetup& setup) {
    // Lives until the process ends: the program never returns from run().
    static Program program(setup.packagedContent, setup.addresses.contentBaseUrl);
    program.run(setup);
}

}  // namespace sousuo::gtk
