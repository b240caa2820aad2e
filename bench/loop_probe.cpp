// The window thread's main-loop stalls in the real program. Linked into a copy of the program
// (sousuo_loop_probe: src/gtk/main.cpp with this file), it adds a 1 ms timer to the default main
// context before main runs; the program runs GTK's main loop on that context, on its first thread.
// Every gap between two runs of the timer longer than GapThresholdUs is appended to the file named
// by SOUSUO_LOOP_PROBE_FILE, one line each, written at once:
//
//   thread TID PROCESS      the first run inside gtk_main: the thread that runs it
//   START_US LENGTH_US CPU_US
//                           a gap: the timer's last run before it, its length, and the CPU time
//                           the window thread used in it (near the length: the loop was busy in
//                           handlers; near 0: it waited, or was not scheduled)
//   key TIME_US KEYVAL      a key pressed in a toplevel window, as GTK hands it to the window
//   drawn TIME_US ROWS TEXT the suggestion list's popup starting to draw, with its number of
//                           rows and the first row's text
//   sent TIME_US KIND       the program's own send() of bytes that start with KIND, and
//   got TIME_US KIND        its own read() from a socket of bytes that start with KIND: a message
//                           to or from the results helper starts with its kind
//                           (src/view/view_messages.h), which lines up a search's hops
//
// Times are g_get_monotonic_time (CLOCK_MONOTONIC, the clock of Python's time.monotonic), so that
// scripts/bench can line the gaps up with its keys and the results' beacons. Without the variable
// the probe does nothing. The timer has G_PRIORITY_HIGH so that it runs at the first iteration of
// the loop after it is due: a gap is the time the loop spent in other handlers (or could not run).

#include <dlfcn.h>
#include <fcntl.h>
#include <gtk/gtk.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr gint64 GapThresholdUs = 4000;

int probeFile = -1;
gint64 lastRun = 0;
gint64 lastCpu = 0;
bool threadWritten = false;

void writeLine(const char* line, int length) {
    if (length > 0 && ::write(probeFile, line, static_cast<size_t>(length)) < 0) {
        // A lost line only makes the measurement incomplete; the program goes on.
    }
}

// The CPU time of the calling thread, in microseconds.
gint64 threadCpuUs() {
    timespec cpu{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return static_cast<gint64>(cpu.tv_sec) * 1000000 + cpu.tv_nsec / 1000;
}

// The suggestion list inside a widget: the list box the program names "suggestionList".
GtkWidget* suggestionList(GtkWidget* widget) {
    if (g_strcmp0(gtk_widget_get_name(widget), "suggestionList") == 0) return widget;
    if (!GTK_IS_BIN(widget)) return nullptr;
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget));
    return child != nullptr ? suggestionList(child) : nullptr;
}

// The text of the first label inside a widget.
const char* firstLabelText(GtkWidget* widget) {
    if (GTK_IS_LABEL(widget)) return gtk_label_get_text(GTK_LABEL(widget));
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    const char* text = nullptr;
    for (GList* child = children; child != nullptr && text == nullptr; child = child->next) {
        text = firstLabelText(GTK_WIDGET(child->data));
    }
    g_list_free(children);
    return text;
}

gboolean onKeyPress(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    GObject* widget = count > 1 ? static_cast<GObject*>(g_value_get_object(&values[0])) : nullptr;
    if (GTK_IS_WINDOW(widget) &&
        gtk_window_get_window_type(GTK_WINDOW(widget)) == GTK_WINDOW_TOPLEVEL) {
        const auto* key = static_cast<const GdkEventKey*>(g_value_get_boxed(&values[1]));
        char line[64];
        writeLine(line, std::snprintf(line, sizeof line, "key %lld %u\n",
                                      static_cast<long long>(g_get_monotonic_time()),
                                      key != nullptr ? key->keyval : 0U));
    }
    return TRUE;  // stays for every emission
}

gboolean onPopupDraw(GtkWidget*, cairo_t*, gpointer list) {
    GList* rows = gtk_container_get_children(GTK_CONTAINER(list));
    const char* first = rows != nullptr ? firstLabelText(GTK_WIDGET(rows->data)) : nullptr;
    char line[256];
    writeLine(line, std::snprintf(line, sizeof line, "drawn %lld %u %.120s\n",
                                  static_cast<long long>(g_get_monotonic_time()),
                                  g_list_length(rows), first != nullptr ? first : ""));
    g_list_free(rows);
    return FALSE;  // the popup draws itself as ever
}

// A popup window that holds the suggestion list gets a draw handler when it first maps (GTK emits
// "draw" only to a window that has a handler, so an emission hook would see nothing).
gboolean onMap(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    GObject* widget = count > 0 ? static_cast<GObject*>(g_value_get_object(&values[0])) : nullptr;
    if (!GTK_IS_WINDOW(widget) ||
        gtk_window_get_window_type(GTK_WINDOW(widget)) != GTK_WINDOW_POPUP ||
        g_object_get_data(widget, "sousuo-probe") != nullptr) {
        return TRUE;
    }
    GtkWidget* list = suggestionList(GTK_WIDGET(widget));
    if (list == nullptr) return TRUE;
    g_object_set_data(widget, "sousuo-probe", list);
    g_signal_connect(widget, "draw", G_CALLBACK(onPopupDraw), list);
    return TRUE;  // stays for every emission
}

// The keys and the suggestion list's drawings, from inside gtk_main: GTK's classes exist there.
void hookKeysAndList() {
    g_signal_add_emission_hook(g_signal_lookup("key-press-event", GTK_TYPE_WIDGET), 0, onKeyPress,
                               nullptr, nullptr);
    g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, onMap, nullptr, nullptr);
}

gboolean onTick(gpointer) {
    const gint64 now = g_get_monotonic_time();
    const gint64 cpu = threadCpuUs();
    char line[64];
    if (!threadWritten && gtk_main_level() > 0 &&
        g_main_context_is_owner(g_main_context_default())) {
        threadWritten = true;
        hookKeysAndList();
        writeLine(line,
                  std::snprintf(line, sizeof line, "thread %ld %ld\n",
                                static_cast<long>(::gettid()), static_cast<long>(::getpid())));
    }
    if (lastRun != 0 && now - lastRun > GapThresholdUs) {
        writeLine(line, std::snprintf(line, sizeof line, "%lld %lld %lld\n",
                                      static_cast<long long>(lastRun),
                                      static_cast<long long>(now - lastRun),
                                      static_cast<long long>(cpu - lastCpu)));
    }
    lastRun = now;
    lastCpu = cpu;
    return G_SOURCE_CONTINUE;
}

bool startProbe() {
    const char* path = std::getenv("SOUSUO_LOOP_PROBE_FILE");
    if (path == nullptr || *path == '\0') return false;
    probeFile = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (probeFile < 0) return false;
    g_timeout_add_full(G_PRIORITY_HIGH, 1, onTick, nullptr, nullptr);
    return true;
}

[[maybe_unused]] const bool probeStarted = startProbe();

void writeMessage(const char* what, const void* bytes, ssize_t length) {
    if (probeFile < 0 || length <= 0) return;
    char line[64];
    writeLine(line,
              std::snprintf(line, sizeof line, "%s %lld %u\n", what,
                            static_cast<long long>(g_get_monotonic_time()),
                            static_cast<unsigned>(*static_cast<const unsigned char*>(bytes))));
}

template <typename Function>
Function* libcFunction(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// Every send() and read() in the process comes here (the program's own definitions take the C
// library's place, for the libraries too), and goes on to the C library's.
extern "C" ssize_t send(int fd, const void* bytes, size_t length, int flags) {
    static auto* const next = libcFunction<ssize_t(int, const void*, size_t, int)>("send");
    const ssize_t sent = next(fd, bytes, length, flags);
    writeMessage("sent", bytes, sent);
    return sent;
}

extern "C" ssize_t read(int fd, void* bytes, size_t length) {
    static auto* const next = libcFunction<ssize_t(int, void*, size_t)>("read");
    const ssize_t got = next(fd, bytes, length);
    struct stat status {};
    if (got > 0 && probeFile >= 0 && ::fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode)) {
        writeMessage("got", bytes, got);
    }
    return got;
}
