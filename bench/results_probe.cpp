// The results helper's side of a search's hops. Linked into a copy of the helper
// (sousuo_results_probe: src/gtk/webview/results_helper.cpp with this file), which the bench puts
// beside the probed program as its sousuo-results. When SOUSUO_RESULTS_PROBE_FILE names a file,
// it appends one line for each of these, written at once:
//
//   load TIME_US URI        the helper hands the engine the window's navigation
//   started|committed|finished TIME_US URI
//                           the engine reports the load's step to the helper
//
// Times are g_get_monotonic_time (CLOCK_MONOTONIC, as in bench/loop_probe.cpp and the bench's
// servers). Without the variable the helper runs as ever.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>

namespace {

int openProbeFile() {
    const char* path = std::getenv("SOUSUO_RESULTS_PROBE_FILE");
    if (path == nullptr || *path == '\0') return -1;
    return ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

const int probeFile = openProbeFile();

void writeStep(const char* step, const char* uri) {
    char line[512];
    const int length =
        std::snprintf(line, sizeof line, "%s %lld %.400s\n", step,
                      static_cast<long long>(g_get_monotonic_time()), uri != nullptr ? uri : "");
    if (length > 0 && ::write(probeFile, line, static_cast<size_t>(length)) < 0) {
        // A lost line only makes the measurement incomplete; the helper goes on.
    }
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    const char* step = event == WEBKIT_LOAD_STARTED     ? "started"
                       : event == WEBKIT_LOAD_COMMITTED ? "committed"
                       : event == WEBKIT_LOAD_FINISHED  ? "finished"
                                                        : nullptr;
    if (step != nullptr) writeStep(step, webkit_web_view_get_uri(view));
}

}  // namespace

// The helper's calls to load a page come here (its own definition takes the engine's place), and
// go on to the engine's.
extern "C" void webkit_web_view_load_uri(WebKitWebView* view, const gchar* uri) {
    using LoadUri = void(WebKitWebView*, const gchar*);
    static auto* const next =
        reinterpret_cast<LoadUri*>(::dlsym(RTLD_NEXT, "webkit_web_view_load_uri"));
    if (probeFile >= 0) {
        writeStep("load", uri);
        if (g_object_get_data(G_OBJECT(view), "sousuo-results-probe") == nullptr) {
            g_object_set_data(G_OBJECT(view), "sousuo-results-probe", view);
            g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), nullptr);
        }
    }
    next(view, uri);
}
