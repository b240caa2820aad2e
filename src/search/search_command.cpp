#include "search/search_command.h"

#include <utility>

#include "core/charset.h"
#include "core/window_scale.h"
#include "handlers/balloon_tip.h"
#include "placement/expanded_place.h"
#include "search/query_encoding.h"

namespace sousuo {
namespace {

constexpr std::string_view BusyPicturePath = "/sousuo/sousuo1.jpg";
constexpr std::string_view EmptyQueryTip = "对不起，暂不支持搜索空内容哦";

}  // namespace

void runSearch(AppContext& context) {
    // The busy picture is asked for first on every search, an empty one included; it goes up
    // when it arrives, and the search does not wait for it.
    context.pictures.showPicture(Control::searchButton, context.addresses.content(BusyPicturePath));

    const Text query = readText(context.window, Control::queryEdit, prop::text);
    if (query.empty()) {
        attachBalloonTip(context, context.window.windowHandleOf(Control::queryEdit),
                         fromUtf8(EmptyQueryTip), 1, 0);
        return;
    }

    const Size expanded = scaledSize(ExpandedSize, context.desktop.windowScale());
    writeInt(context.window, Control::mainWindow, prop::width, expanded.width);
    writeInt(context.window, Control::mainWindow, prop::height, expanded.height);
    keepExpandedOnMonitor(context);
    encodeQuery(context);
    context.desktop.navigateBrowser(context.addresses.searchUrlPrefix + context.texts.encodedQuery,
                                    NavigationOrigin::user);
    if (context.searchRan) context.searchRan(query);
}

void searchFor(AppContext& context, const Text& query) {
    writeText(context.window, Control::queryEdit, prop::text, query);
    runSearch(context);
}

void onSearchComing(AppContext& context) {
    // Every sign counts for the engine, which may have been released since the last search.
    context.desktop.prepareBrowser();
    if (auto warmUp = std::exchange(context.startWarmUp, nullptr)) warmUp();
}

}  // namespace sousuo
