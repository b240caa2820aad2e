/*
 * Runs the results helper as a child process and talks to it over a nonblocking socket, all from
 * the GLib main loop. start() launches it and adds a read watch; onReadable drains the socket into
 * reader_ and hands each whole message to events_.message. send() queues encoded messages in
 * outgoing_, and flush() writes as much as the socket takes, adding a write watch when it fills.
 * end() drops both watches, the socket, the queued and partly read data, and kills the process;
 * generation_ lets the read callback notice that a message handler ended or replaced the helper.
 */
#include "gtk/results_helper_channel.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>

#include "core/program_files.h"
#include "posix/helper_process.h"

namespace sousuo::gtk {
namespace {

// GLib's child watch reaps the exited child by itself, so this callback has nothing left to do.
void reap(GPid, gint, gpointer) {}

}  // namespace

ResultsHelperChannel::ResultsHelperChannel(Events events) : events_(std::move(events)) {}

bool ResultsHelperChannel::start() {
    if (running()) return true;
    const std::string path = findProgramFile(ResultsHelperName);
    if (path.empty()) {
        std::fprintf(stderr, "sousuo: %s is missing\n", ResultsHelperName);
        return false;
    }
    StartedHelper started = startHelperProcess(path, {});
    if (started.process < 0) return false;
    const int fd = started.socket.get();
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    socket_ = std::move(started.socket);
    helper_ = started.process;
    ++generation_;
    g_child_watch_add(helper_, reap, nullptr);
    readWatch_ = g_unix_fd_add(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                               onReadable, this);
    return true;
}

void ResultsHelperChannel::end() {
    readWatch_.remove();
    writeWatch_.remove();
    socket_.close();
    outgoing_.clear();
    // A fresh reader, so a partial message from this helper never joins the bytes of the next one.
    reader_ = ViewMessageReader{};
    // The helper holds nothing worth finishing; its engine processes end with it. Its child
    // watch reaps it.
    if (helper_ > 0) ::kill(helper_, SIGKILL);
    helper_ = -1;
}

void ResultsHelperChannel::send(const ViewMessage& message) {
    if (!running()) return;
    outgoing_ += encodeViewMessage(message);
    // While a write watch is pending, the new bytes wait behind the older ones and go out in order
    // when it fires.
    if (!writeWatch_) flush();
}

gboolean ResultsHelperChannel::onReadable(gint fd, GIOCondition, gpointer self) {
    auto* channel = static_cast<ResultsHelperChannel*>(self);
    // A message may lead the window to end this helper, and to start another.
    const unsigned generation = channel->generation_;
    const auto stillOurs = [&] { return channel->running() && channel->generation_ == generation; };
    bool ended = false;
    char buffer[64 * 1024];
    for (;;) {
        // Reads until the socket is empty; a result of 0 means the helper closed its end.
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            channel->reader_.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
            continue;
        }
        ended = got == 0 || (errno != EAGAIN && errno != EINTR);
        if (got < 0 && errno == EINTR) continue;
        break;
    }
    // Stops handing out messages once a handler has ended this helper or started another.
    while (stillOurs()) {
        const std::optional<ViewMessage> message = channel->reader_.next();
        if (!message) break;
        channel->events_.message(*message);
    }
    if (!stillOurs()) return G_SOURCE_REMOVE;
    if (ended || channel->reader_.broken()) {
        // The helper died or talks nonsense.
        channel->readWatch_.ended();  // this source ends with the return below
        channel->end();
        channel->events_.ended();
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

gboolean ResultsHelperChannel::onWritable(gint, GIOCondition, gpointer self) {
    auto* channel = static_cast<ResultsHelperChannel*>(self);
    // Cleared first, so flush() can add a new watch if the socket is still full.
    channel->writeWatch_.ended();
    channel->flush();
    return G_SOURCE_REMOVE;
}

void ResultsHelperChannel::flush() {
    while (!outgoing_.empty()) {
        const ssize_t wrote =
            ::send(socket_.get(), outgoing_.data(), outgoing_.size(), MSG_NOSIGNAL);
        if (wrote > 0) {
            // A partial write keeps the rest: 100 queued bytes with 60 taken leave 40 for the next
            // pass.
            outgoing_.erase(0, static_cast<std::size_t>(wrote));
        } else if (wrote < 0 && errno == EINTR) {
            continue;
        } else {
            // A full socket waits for the helper to read; a broken one shows as its end.
            if (wrote < 0 && errno == EAGAIN && !writeWatch_) {
                writeWatch_ = g_unix_fd_add(socket_.get(), G_IO_OUT, onWritable, this);
            }
            return;
        }
    }
}

}  // namespace sousuo::gtk
