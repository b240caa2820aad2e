#pragma once
// The window's end of a results helper (sousuo-results, which runs the web view): the helper's
// process and the socket pair to it. The window's messages (view/view_messages.h) are written as
// the socket takes them and the helper's are read as they arrive, so the window thread never
// waits for the helper. Window thread only.

#include <glib.h>
#include <sys/types.h>

#include <functional>
#include <string>

#include "gtk/gobject_ptr.h"
#include "posix/unique_fd.h"
#include "view/view_messages.h"

namespace sousuo::gtk {

inline constexpr const char* ResultsHelperName = "sousuo-results";

class ResultsHelperChannel {
public:
    struct Events {
        /// A message from the helper.
        std::function<void(const ViewMessage&)> message;
        /// The helper died or sent what is no message, and has been ended.
        std::function<void()> ended;
    };

    explicit ResultsHelperChannel(Events events);
    ~ResultsHelperChannel() { end(); }
    ResultsHelperChannel(const ResultsHelperChannel&) = delete;
    ResultsHelperChannel& operator=(const ResultsHelperChannel&) = delete;

    /// Starts a helper unless one runs; false when none can start (said on standard error).
    bool start();
    bool running() const { return helper_ > 0; }
    /// Sends the message to the running helper; without one it goes nowhere.
    void send(const ViewMessage& message);
    /// Ends the helper at once: nothing more of it is reported, not even messages already read.
    void end();

private:
    static gboolean onReadable(gint fd, GIOCondition, gpointer self);
    static gboolean onWritable(gint fd, GIOCondition, gpointer self);
    void flush();

    Events events_;
    pid_t helper_ = -1;
    unsigned generation_ = 0;  // which helper: one more for every start
    UniqueFd socket_;
    SourceId readWatch_;
    SourceId writeWatch_;
    std::string outgoing_;  // written as the socket takes it
    ViewMessageReader reader_;
};

}  // namespace sousuo::gtk
