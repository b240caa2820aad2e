#include "gtk/results_view.h"

#include <string>
#include <string_view>

#include "core/program_files.h"
#include "core/program_module.h"

namespace sousuo::gtk {
namespace {

constexpr std::string_view WarmUpAddress = "about:blank";

const SousuoWebViewApi* loadWebViewModule() {
    void* entry = loadModuleEntry(findProgramFile(WebViewModuleName), WebViewEntryName,
                                  "web view module");
    const SousuoWebViewApi* api = entry ? reinterpret_cast<SousuoWebViewEntry>(entry)() : nullptr;
    return api && api->version == WebViewApiVersion ? api : nullptr;
}

}  // namespace

ResultsView::ResultsView(int width, int height, ResultsViewEvents events)
    : container_(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0)), events_(std::move(events)) {
    gtk_widget_set_size_request(container_, width, height);
    callbacks_ = {this, onStatusText, onNewWindow, onCommitted};
}

void ResultsView::prepare() {
    if (prepared_) return;
    prepared_ = true;
    api_ = loadWebViewModule();
    if (!api_) return;
    webView_ = api_->create(&callbacks_);
    gtk_box_pack_start(GTK_BOX(container_), webView_, TRUE, TRUE, 0);
    gtk_widget_show(webView_);
    if (!navigated_) {
        warmingUp_ = true;
        api_->loadUri(webView_, WarmUpAddress.data());
    }
}

void ResultsView::navigate(const std::string& utf8Address) {
    navigated_ = true;
    prepare();
    if (!webView_) return;
    api_->loadUri(webView_, utf8Address.empty() ? WarmUpAddress.data() : utf8Address.c_str());
}

void ResultsView::onStatusText(void* self, const char* uri) {
    auto* view = static_cast<ResultsView*>(self);
    if (view->navigated_ && view->events_.statusText) view->events_.statusText(uri);
}

void ResultsView::onNewWindow(void* self) {
    auto* view = static_cast<ResultsView*>(self);
    if (view->navigated_ && view->events_.newWindow) view->events_.newWindow();
}

void ResultsView::onCommitted(void* self, const char* uri) {
    auto* view = static_cast<ResultsView*>(self);
    if (view->warmingUp_ && uri == WarmUpAddress) {
        view->warmingUp_ = false;  // the empty start page, not a navigation of the user's
        return;
    }
    if (view->navigated_ && view->events_.navigationCommitted) view->events_.navigationCommitted();
}

}  // namespace sousuo::gtk
