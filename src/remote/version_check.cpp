#include "remote/version_check.h"

#include <cstdio>
#include <string_view>

#include "core/bytes_to_text.h"
#include "core/charset.h"
#include "program/end_command.h"

namespace sousuo {
namespace {

constexpr std::string_view MarkerPath = "/sousuo/banben.txt";
constexpr std::string_view MessageTextPath = "/sousuo/xxnr.txt";
constexpr std::string_view MessageTitlePath = "/sousuo/xxbt.txt";

std::string_view beforeZero(const Text& text) {
    const std::string_view view(text);
    return view.substr(0, view.find('\0'));
}

Text fetchText(AppContext& context, Fetcher& fetcher, std::string_view path) {
    return bytesToText(fetcher.fetch(context.addresses.content(path)));
}

}  // namespace

bool versionMatches(const Text& marker, const Text& programVersion) {
    return beforeZero(marker) == beforeZero(programVersion);
}

void checkVersion(AppContext& context, Fetcher& fetcher) {
    // All three files every time, also when the marker matches; nothing more once the window
    // has gone while a download was under way.
    const Text marker = fetchText(context, fetcher, MarkerPath);
    if (context.ending()) return;
    const Text messageText = fetchText(context, fetcher, MessageTextPath);
    if (context.ending()) return;
    const Text messageTitle = fetchText(context, fetcher, MessageTitlePath);
    if (context.ending()) return;

    if (context.packagedContent && marker.empty()) {
        std::fprintf(stderr,
                     "sousuo: the packaged content's version marker (%.*s) cannot be read: the "
                     "package is broken; going on without the version check\n",
                     static_cast<int>(MarkerPath.size()), MarkerPath.data());
        std::fflush(stderr);
        return;
    }

    const Text version = readText(context.window, Control::mainWindow, prop::caption);
    // The caption holds the version from the window's making to its end; none is read only when
    // the window was closed after the last look above, and a program being closed is not sent to
    // update.
    if (version.empty()) return;
    if (versionMatches(marker, version)) return;

    context.desktop.showMessageBox(messageText, messageTitle);
    // The user may have closed the window while the box was open: the program is already ending
    // and the home page is not opened.
    if (context.ending()) return;
    // The packaged content's address is a loopback one that no server of ours answers: handed to
    // the browser, it would show whatever whoever holds that port serves.
    if (!context.packagedContent) context.desktop.openUri(toUtf8(context.addresses.homePageUrl()));
    endProgram(context, 0);
}

}  // namespace sousuo
