#include "search/results_browser.h"

#include "core/web_address.h"

namespace sousuo {
namespace {

constexpr std::string_view NormalPicturePath = "/sousuo/sousuo2.jpg";

}  // namespace

void onBrowserStatusText(AppContext& context, const Text& statusText) {
    context.texts.lastStatusText = statusText;
}

void onBrowserNewWindow(AppContext& context) {
    // The new window itself was already refused; its page opens here instead, at the address the
    // pointer last showed (the empty text before any status text). A page controls what the
    // pointer shows, so only a web address is taken: never a local file or a script.
    const Text& address = context.texts.lastStatusText;
    if (address.empty() || isWebAddress(address)) context.desktop.navigateBrowser(address);
}

void onBrowserNavigateComplete(AppContext& context) {
    context.pictures.showPicture(Control::searchButton,
                                 context.addresses.content(NormalPicturePath));
}

}  // namespace sousuo
