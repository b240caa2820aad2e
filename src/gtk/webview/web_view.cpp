#include "gtk/webview/web_view.h"

#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "core/web_address.h"
#include "gtk/gobject_ptr.h"
#include "view/load_watch.h"

namespace sousuo::gtk {
namespace {

// The script world of the view's own: the page's scripts cannot see what runs there.
constexpr const char* OwnWorld = "sousuo";

// What is kept for one view, owned by the view.
struct ViewState {
    WebViewEvents events;
    WebKitWebView* view = nullptr;
    // The address of the program's latest own navigation, which passes the page filter once.
    std::string programAddress;

    // Whether the web process answers: as the engine says, and as the load watch finds.
    LoadWatch watch;
    SourceId watchTimer;  // ticks while a load is watched
    bool engineResponsive = true;
    bool toldResponsive = true;  // what the window was last told

    ViewState(WebViewEvents viewEvents, WebKitWebView* webView)
        : events(std::move(viewEvents)), view(webView) {}
    ViewState(const ViewState&) = delete;
    ViewState& operator=(const ViewState&) = delete;

    void tell(ViewMessageKind kind, const char* text = "") const {
        events({kind, text ? text : "", {}});
    }

    // Tells the window when the process's answering has changed.
    void tellResponsiveness() {
        const bool responsive = engineResponsive && !watch.stalled();
        if (responsive == toldResponsive) return;
        toldResponsive = responsive;
        tell(ViewMessageKind::responsiveness, responsive ? "1" : "0");
    }
};

ViewState* stateOf(WebKitWebView* view) {
    return static_cast<ViewState*>(g_object_get_data(G_OBJECT(view), "sousuo-view-state"));
}

// The view answers every question a page or the engine would put to the user itself: no script
// dialog, permission prompt, authentication box or file chooser ever appears.
gboolean answerScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM ||
        type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
    }
    return TRUE;
}

gboolean denyPermission(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
    webkit_permission_request_deny(request);
    return TRUE;
}

gboolean cancelAuthentication(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer) {
    webkit_authentication_request_cancel(request);
    return TRUE;
}

gboolean refuse(WebKitWebView*, gpointer, gpointer) { return TRUE; }

// The view never writes a file: a download is cancelled as it starts, before it has a
// destination. (Responses that would become downloads are refused earlier, in the policy.)
void cancelDownload(WebKitWebContext*, WebKitDownload* download, gpointer) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(refuse), nullptr);
    webkit_download_cancel(download);
}

// The same address for the filter, whether or not the engine has normalised its escapes.
bool sameAddress(const char* a, const std::string& b) {
    if (b == a) return true;
    const GCharPtr left(g_uri_unescape_string(a, nullptr));
    const GCharPtr right(g_uri_unescape_string(b.c_str(), nullptr));
    return left && right && g_strcmp0(left.get(), right.get()) == 0;
}

bool isAttachment(WebKitURIResponse* response) {
    SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
    const char* disposition =
        headers ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
    if (!disposition) return false;
    while (*disposition == ' ' || *disposition == '\t') ++disposition;
    return g_ascii_strncasecmp(disposition, "attachment", 10) == 0;
}

gboolean decidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                      WebKitPolicyDecisionType type, gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        if (!uri) uri = "";
        ViewState* state = stateOf(view);
        if (state && !state->programAddress.empty() &&
            !webkit_navigation_action_is_redirect(action) &&
            sameAddress(uri, state->programAddress)) {
            state->programAddress.clear();  // the program's own navigation: any scheme
            webkit_policy_decision_use(decision);
            return TRUE;
        }
        if (!pageMayOpen(uri)) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        return FALSE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        // What the view cannot show would become a download: it is not taken at all.
        if (!webkit_response_policy_decision_is_mime_type_supported(response) ||
            isAttachment(webkit_response_policy_decision_get_response(response))) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
    }
    return FALSE;  // new-window requests go on to "create", which refuses them
}

void onMouseTarget(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer state) {
    const char* uri = webkit_hit_test_result_context_is_link(hit)
                          ? webkit_hit_test_result_get_link_uri(hit)
                          : nullptr;
    static_cast<const ViewState*>(state)->tell(ViewMessageKind::statusText, uri);
}

GtkWidget* onCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer state) {
    // The address the window would have opened: the link followed, by the mouse or the keyboard.
    WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    const bool byUser = action && webkit_navigation_action_is_user_gesture(action);
    static_cast<const ViewState*>(state)->events(
        {ViewMessageKind::newWindow, uri ? uri : "", byUser ? "1" : "0"});
    return nullptr;  // no second window, ever
}

LoadWatch::Clock::time_point now() { return LoadWatch::Clock::now(); }

// A sign of life from the web process.
void progressed(ViewState& state) {
    if (state.watch.progressed(now())) state.tellResponsiveness();
}

void onPingAnswered(GObject* view, GAsyncResult* result, gpointer data) {
    // Any reply counts, an error included: the process (or the engine, for a process that has
    // ended) has dealt with the question.
    GError* error = nullptr;
    const GObjectPtr<JSCValue> value(
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error));
    const GErrorPtr failure(error);
    auto& state = *static_cast<ViewState*>(data);
    if (state.watch.answered(now())) state.tellResponsiveness();
}

gboolean onWatchTick(gpointer data) {
    auto& state = *static_cast<ViewState*>(data);
    if (!state.watch.watching()) {
        state.watchTimer.ended();
        return G_SOURCE_REMOVE;
    }
    switch (state.watch.check(now())) {
        case LoadWatch::Step::ping:
            // The question goes to the process that shows the view; the view outlives it (the
            // engine holds the view until the answer), and so does its state.
            webkit_web_view_evaluate_javascript(state.view, "0", -1, OwnWorld, nullptr, nullptr,
                                                onPingAnswered, &state);
            break;
        case LoadWatch::Step::stalled:
            state.tellResponsiveness();
            break;
        case LoadWatch::Step::none:
            break;
    }
    return G_SOURCE_CONTINUE;
}

void watchLoad(ViewState& state) {
    state.watch.loadStarted(now());
    if (!state.watchTimer) state.watchTimer = g_timeout_add(1000, onWatchTick, &state);
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto& state = *static_cast<ViewState*>(data);
    if (event == WEBKIT_LOAD_STARTED) watchLoad(state);
    progressed(state);
    if (event == WEBKIT_LOAD_FINISHED) state.watch.loadEnded();
    if (event != WEBKIT_LOAD_COMMITTED) return;
    state.tell(ViewMessageKind::committed, webkit_web_view_get_uri(view));
}

void onLoadProgress(WebKitWebView*, GParamSpec*, gpointer state) {
    progressed(*static_cast<ViewState*>(state));
}

// Failures that the program or the view caused itself (a new navigation, a refused response or
// download) are not the network's.
bool stoppedOnPurpose(const GError* error) {
    return !error || error->domain == WEBKIT_POLICY_ERROR ||
           error->domain == WEBKIT_DOWNLOAD_ERROR || error->domain == WEBKIT_PLUGIN_ERROR ||
           g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
           g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent event, gchar* uri, GError* error,
                      gpointer state) {
    if (stoppedOnPurpose(error)) return FALSE;
    // A page that fails after it started showing (the connection cut midway) stays as far as it
    // came: no page of the program's, none of the engine's.
    if (event == WEBKIT_LOAD_COMMITTED) return TRUE;
    static_cast<const ViewState*>(state)->tell(ViewMessageKind::loadFailed, uri);
    return TRUE;  // no page of the engine's own
}

gboolean onTlsFailure(WebKitWebView*, gchar* uri, GTlsCertificate*, GTlsCertificateFlags,
                      gpointer state) {
    static_cast<const ViewState*>(state)->tell(ViewMessageKind::loadFailed, uri);
    return TRUE;
}

void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                            gpointer data) {
    auto& state = *static_cast<ViewState*>(data);
    // The window takes a process's end as the end of its not answering too.
    state.watch.loadEnded();
    state.toldResponsive = true;
    state.tell(ViewMessageKind::webProcessEnded,
               reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API ? "0" : "1");
}

void onResponsiveChanged(WebKitWebView* view, GParamSpec*, gpointer data) {
    auto& state = *static_cast<ViewState*>(data);
    state.engineResponsive = webkit_web_view_get_is_web_process_responsive(view);
    state.tellResponsiveness();
}

// Whether bubblewrap can make the namespaces of the engine's sandbox here; why not otherwise.
bool sandboxRuns(std::string& why) {
    const GCharPtr bwrap(g_find_program_in_path("bwrap"));
    const GCharPtr proxy(g_find_program_in_path("xdg-dbus-proxy"));
    bool runs = false;
    if (!bwrap) {
        why = "bubblewrap (bwrap) is not installed";
    } else if (!proxy) {
        why = "xdg-dbus-proxy is not installed";
    } else {
        const char* argv[] = {bwrap.get(),
                              "--unshare-all",
                              "--die-with-parent",
                              "--ro-bind",
                              "/",
                              "/",
                              "--proc",
                              "/proc",
                              "--dev",
                              "/dev",
                              "true",
                              nullptr};
        gint status = -1;
        GError* error = nullptr;
        runs = g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr,
                            static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL |
                                                     G_SPAWN_STDERR_TO_DEV_NULL),
                            nullptr, nullptr, nullptr, nullptr, &status, &error) &&
               g_spawn_check_wait_status(status, nullptr);
        const GErrorPtr failure(error);
        if (!runs) why = "bubblewrap cannot make namespaces here";
    }
    return runs;
}

// Settings of the engine, once per process, before its first web process starts.
void configureContext() {
    static bool configured = false;
    if (configured) return;
    configured = true;
    WebKitWebContext* context = webkit_web_context_get_default();
    std::string why;
    if (sandboxRuns(why)) {
        webkit_web_context_set_sandbox_enabled(context, TRUE);
    } else {
        std::fprintf(stderr, "sousuo: the web engine runs without its sandbox: %s\n", why.c_str());
    }
    g_signal_connect(context, "download-started", G_CALLBACK(cancelDownload), nullptr);
}

// Frames report their commits through a script that the engine runs in every frame's new
// document, in a script world of the view's own: the page's scripts cannot see its channel, so a
// page cannot report frames that are not there. (The engine tells the view only of the page's own
// navigations.)
constexpr const char* FrameChannel = "sousuoFrameCommitted";
constexpr const char* FrameScript =
    "if (window !== window.top) window.webkit.messageHandlers.sousuoFrameCommitted.postMessage(0);";

void onFrameMessage(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer data) {
    auto& state = *static_cast<ViewState*>(data);
    progressed(state);
    state.tell(ViewMessageKind::frameCommitted);
}

void reportFrames(WebKitWebView* view, gpointer state) {
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    if (!webkit_user_content_manager_register_script_message_handler_in_world(content, FrameChannel,
                                                                              OwnWorld)) {
        return;
    }
    g_signal_connect(content, (std::string("script-message-received::") + FrameChannel).c_str(),
                     G_CALLBACK(onFrameMessage), state);
    const std::unique_ptr<WebKitUserScript, FreedBy<webkit_user_script_unref>> script(
        webkit_user_script_new_for_world(FrameScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, OwnWorld,
                                         nullptr, nullptr));
    webkit_user_content_manager_add_script(content, script.get());
}

// Settings of the view, in one place.
void configure(WebKitWebView* view) {
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
}

}  // namespace

GtkWidget* newWebView(WebViewEvents events) {
    configureContext();
    GtkWidget* widget = webkit_web_view_new();
    WebKitWebView* view = WEBKIT_WEB_VIEW(widget);
    configure(view);
    // The state lives as long as the view, and so as long as every signal that reports to it.
    auto* data = new ViewState(std::move(events), view);
    g_object_set_data_full(G_OBJECT(view), "sousuo-view-state", data,
                           [](gpointer state) { delete static_cast<ViewState*>(state); });
    g_signal_connect(view, "mouse-target-changed", G_CALLBACK(onMouseTarget), data);
    g_signal_connect(view, "create", G_CALLBACK(onCreate), data);
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), data);
    g_signal_connect(view, "notify::estimated-load-progress", G_CALLBACK(onLoadProgress), data);
    reportFrames(view, data);
    g_signal_connect(view, "load-failed", G_CALLBACK(onLoadFailed), data);
    g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(onTlsFailure), data);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), data);
    g_signal_connect(view, "notify::is-web-process-responsive", G_CALLBACK(onResponsiveChanged),
                     data);
    g_signal_connect(view, "decide-policy", G_CALLBACK(decidePolicy), nullptr);
    g_signal_connect(view, "script-dialog", G_CALLBACK(answerScriptDialog), nullptr);
    g_signal_connect(view, "permission-request", G_CALLBACK(denyPermission), nullptr);
    g_signal_connect(view, "authenticate", G_CALLBACK(cancelAuthentication), nullptr);
    g_signal_connect(view, "run-file-chooser", G_CALLBACK(refuse), nullptr);
    g_signal_connect(view, "show-notification", G_CALLBACK(refuse), nullptr);
    g_signal_connect(view, "print", G_CALLBACK(refuse), nullptr);
    return widget;
}

// The watch starts with the program's request: a process that stopped before the load told of
// its start is watched too.
void loadUri(GtkWidget* widget, const char* uri) {
    WebKitWebView* view = WEBKIT_WEB_VIEW(widget);
    if (ViewState* state = stateOf(view)) {
        state->programAddress = uri;
        watchLoad(*state);
    }
    webkit_web_view_load_uri(view, uri);
}

void loadPage(GtkWidget* widget, const char* html, const char* address) {
    WebKitWebView* view = WEBKIT_WEB_VIEW(widget);
    if (ViewState* state = stateOf(view)) {
        state->programAddress = address;
        watchLoad(*state);
    }
    webkit_web_view_load_alternate_html(view, html, address, address);
}

void endWebProcess(GtkWidget* view) {
    webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(view));
}

}  // namespace sousuo::gtk
