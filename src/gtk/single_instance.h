#pragma once
// One strip per user and display: the first start owns an application name on the session bus,
// later starts hand their request to it and end. Without a session bus every start runs alone.

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "gtk/command_line.h"
#include "gtk/gobject_ptr.h"

namespace sousuo::gtk {

enum class Claim {
    owned,      // this process runs the strip; requests from later starts reach its handler
    alone,      // no session bus (or no name on it): this process runs the strip on its own
    forwarded,  // another strip runs on this display and has been given the request
};

class SingleInstance {
public:
    /// Runs on the window thread for each request of a later start.
    using RequestHandler = std::function<void(const StripRequest&)>;

    /// baseId: the application id; the display's name is added to it, so that every display of
    /// the user has its own strip.
    explicit SingleInstance(std::string baseId) : baseId_(std::move(baseId)) {}
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    /// Claims the strip of the default display (GTK must be started). When another process holds
    /// it, hands it the request, with the launcher's start-up id, and returns forwarded.
    Claim claim(const StripRequest& request, RequestHandler onRequest);

private:
    std::string baseId_;
    RequestHandler onRequest_;
    GObjectPtr<GtkApplication> application_;
};

/// The application id for a display: baseId followed by an element made of the display's name
/// (":0" gives "x11_0"); empty when no valid id results.
std::string applicationIdFor(const std::string& baseId, const std::string& displayName);

}  // namespace sousuo::gtk
