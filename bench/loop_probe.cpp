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
//
// Times are g_get_monotonic_time (CLOCK_MONOTONIC, the clock of Python's time.monotonic), so that
// scripts/bench can line the gaps up with its keys and the results' beacons. Without the variable
// the probe does nothing. The timer has G_PRIORITY_HIGH so that it runs at the first iteration of
// the loop after it is due: a gap is the time the loop spent in other handlers (or could not run).

#include <fcntl.h>
#include <gtk/gtk.h>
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

gboolean onTick(gpointer) {
    const gint64 now = g_get_monotonic_time();
    const gint64 cpu = threadCpuUs();
    char line[64];
    if (!threadWritten && gtk_main_level() > 0 &&
        g_main_context_is_owner(g_main_context_default())) {
        threadWritten = true;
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

}  // namespace
