#include "search/results_browser.h"

#include "core/web_address.h"

namespace sousuo {
namespace {

constexpr std::string_view NormalPicturePath = "/sousuo/sousuo2.jpg";

}  // namespace

void onBrowserStatusText(AppContext& context, const Text& statusText) {
    context.texts.lastStatusText = statusText;
}

void onBrowserNewWindow(AppContext& context, const Text& requestedAddress, bool byUser) {
    // A script that opens windows by itself could keep the view loading for ever (each load
    // opening the next); only a window the user asked for is followed.
    if (!byUser) return;
    // The new window itself was already refused; its page opens here instead. The request's own
    // address is the link the user followed, from the mouse or the keyboard alike. Without one
    // (a browser that does not say, a script's empty window), the address the pointer last showed
    // is taken (the empty text before any status text). A page controls both, so only a web
    // address is taken: never a local file or a script.
    if (isWebAddress(requestedAddress)) {
        context.desktop.navigateBrowser(requestedAddress, NavigationOrigin::page);
        return;
    }
    const Text& address = context.texts.lastStatusText;
    if (address.empty() || isWebAddress(address)) {
        context.desktop.navigateBrowser(address, NavigationOrigin::page);
    }
}

void onBrowserNavigateComplete(AppContext& context) {
    context.pictures.ensurePicture(Control::searchButton,
                                   context.addresses.content(NormalPicturePath));
}

}  // namespace sousuo
