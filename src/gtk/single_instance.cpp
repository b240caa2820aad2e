#include "gtk/single_instance.h"

namespace sousuo::gtk {
namespace {

constexpr const char* FocusAction = "focus";
constexpr const char* SearchAction = "search";

}  // namespace

std::string applicationIdFor(const std::string& baseId, const std::string& displayName) {
    std::string id = baseId + ".x11_";
    for (const char c : displayName) {
        const bool plain = g_ascii_isalnum(c) || c == '_';
        id += plain ? c : '_';
    }
    return g_application_id_is_valid(id.c_str()) ? id : std::string();
}

Claim SingleInstance::claim(const StripRequest& request, RequestHandler onRequest) {
    const std::string id =
        applicationIdFor(baseId_, gdk_display_get_name(gdk_display_get_default()));
    if (id.empty()) return Claim::alone;
    onRequest_ = std::move(onRequest);
    application_.reset(gtk_application_new(id.c_str(), G_APPLICATION_DEFAULT_FLAGS));
    GApplication* application = G_APPLICATION(application_.get());

    // A later start's request arrives as one of these actions; a plain activation of the
    // application (from a desktop's launcher) is the same as --focus.
    const auto onFocus = +[](GSimpleAction*, GVariant*, gpointer self) {
        static_cast<SingleInstance*>(self)->onRequest_({});
    };
    const auto onSearch = +[](GSimpleAction*, GVariant* text, gpointer self) {
        static_cast<SingleInstance*>(self)->onRequest_(
            {.search = g_variant_get_string(text, nullptr)});
    };
    const GActionEntry actions[] = {
        {FocusAction, onFocus, nullptr, nullptr, nullptr, {}},
        {SearchAction, onSearch, "s", nullptr, nullptr, {}},
    };
    g_action_map_add_action_entries(G_ACTION_MAP(application), actions, G_N_ELEMENTS(actions),
                                    this);
    g_signal_connect(application, "activate", G_CALLBACK(+[](GApplication*, gpointer self) {
                         static_cast<SingleInstance*>(self)->onRequest_({});
                     }),
                     this);

    // With no session bus the registration succeeds without a name: the strip runs alone.
    GError* rawError = nullptr;
    if (!g_application_register(application, nullptr, &rawError)) {
        const GErrorPtr error(rawError);
        g_message("running without a single-instance name: %s", error ? error->message : "");
        return Claim::alone;
    }
    if (!g_application_get_is_remote(application)) {
        return g_application_get_dbus_connection(application) ? Claim::owned : Claim::alone;
    }
    // GtkApplication sends the launcher's start-up id (DESKTOP_STARTUP_ID) along with the action,
    // so the running strip takes the focus with the time stamp of this request.
    if (request.search) {
        g_action_group_activate_action(G_ACTION_GROUP(application), SearchAction,
                                       g_variant_new_string(request.search->c_str()));
    } else {
        g_action_group_activate_action(G_ACTION_GROUP(application), FocusAction, nullptr);
    }
    if (GDBusConnection* bus = g_application_get_dbus_connection(application)) {
        g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    }
    return Claim::forwarded;
}

}  // namespace sousuo::gtk
