#include "gtk/command_line.h"

#include <glib.h>

#include <memory>

#include "gtk/gobject_ptr.h"

namespace sousuo::gtk {
namespace {

constexpr int UsageErrorStatus = 2;

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const std::string& version) {
    gboolean help = FALSE;
    gboolean showVersion = FALSE;
    gboolean focus = FALSE;
    GCharPtr search;
    gchar* searchText = nullptr;
    const GOptionEntry entries[] = {
        {"help", 'h', 0, G_OPTION_ARG_NONE, &help, "Show this help and end", nullptr},
        {"version", 0, 0, G_OPTION_ARG_NONE, &showVersion,
         "Print the version and the content and search addresses, and end", nullptr},
        {"focus", 0, 0, G_OPTION_ARG_NONE, &focus,
         "Raise the running strip and put the caret in its query field (the default; starts the "
         "strip when none runs)",
         nullptr},
        {"search", 0, 0, G_OPTION_ARG_FILENAME, &searchText,
         "Put TEXT into the query field of the running strip (or a new one) and search", "TEXT"},
        {},
    };
    std::unique_ptr<GOptionContext, FreedBy<g_option_context_free>> context(
        g_option_context_new("- a small web-search strip for the desktop"));
    // Help is answered here rather than by the parser, which would print and end on its own.
    g_option_context_set_help_enabled(context.get(), FALSE);
    g_option_context_add_main_entries(context.get(), entries, nullptr);
    g_option_context_set_summary(
        context.get(),
        "Only one strip runs for each user and display: starting sousuo again raises it.");

    // The parser takes an argument vector that it may reorder; it owns a copy.
    std::unique_ptr<gchar*, FreedBy<g_strfreev>> argv(g_new0(gchar*, arguments.size() + 2));
    argv.get()[0] = g_strdup("sousuo");
    for (std::size_t i = 0; i < arguments.size(); ++i)
        argv.get()[i + 1] = g_strdup(arguments[i].c_str());
    gchar** parsed = argv.get();  // the parser removes what it reads and frees it
    GError* rawError = nullptr;
    const bool ok = g_option_context_parse_strv(context.get(), &parsed, &rawError);
    const GErrorPtr error(rawError);
    search.reset(searchText);

    CommandLine result;
    const auto usageError = [&result](const std::string& message) {
        result.exitCode = UsageErrorStatus;
        result.err = "sousuo: " + message + "\nTry \"sousuo --help\" for the options.\n";
        return result;
    };
    if (!ok) {
        return usageError(error ? error->message : "bad arguments");
    }
    if (help) {
        GCharPtr text(g_option_context_get_help(context.get(), TRUE, nullptr));
        result.exitCode = 0;
        result.out = text.get();
        return result;
    }
    if (showVersion) {
        result.exitCode = 0;
        result.out = version;
        return result;
    }
    if (parsed[0] && parsed[1])
        return usageError(std::string("unexpected argument \"") + parsed[1] + "\"");
    (void)focus;  // a plain start and --focus ask the same of a running strip
    if (search) {
        // Taken as bytes (the parser would convert from the locale's encoding, and a C locale
        // refuses every non-ASCII text): UTF-8 as it is, anything else from the locale.
        std::string text = search.get();
        if (!g_utf8_validate(text.c_str(), -1, nullptr)) {
            GCharPtr converted(g_locale_to_utf8(text.c_str(), -1, nullptr, nullptr, nullptr));
            if (!converted) return usageError("the search text is in no known encoding");
            text = converted.get();
        }
        result.request.search = std::move(text);
    }
    return result;
}

}  // namespace sousuo::gtk
