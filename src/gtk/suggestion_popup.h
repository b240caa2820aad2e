#pragma once
// The suggestion list's GTK side: a popup window under the query field holding a list box, and
// the field's signals (text, preedit, keys, focus, context menu) reported to the shared
// controller. It never takes the focus: the field keeps it while the list is open. Window thread.

#include <gtk/gtk.h>

#include <optional>
#include <vector>

#include "gtk/gobject_ptr.h"
#include "suggest/suggestion_controller.h"
#include "suggest/suggestion_view.h"

namespace sousuo::gtk {

class SuggestionPopup : public suggest::SuggestionView {
public:
    /// The field must outlive the popup.
    explicit SuggestionPopup(GtkEntry* field);
    ~SuggestionPopup() override;
    SuggestionPopup(const SuggestionPopup&) = delete;
    SuggestionPopup& operator=(const SuggestionPopup&) = delete;

    /// Starts reporting the field's signals to the controller, which must outlive the popup.
    void attach(suggest::SuggestionController& controller);

    void showList(const std::vector<suggest::Row>& rows,
                  std::optional<std::size_t> selected) override;
    void hideList() override;
    void setFieldText(const std::string& utf8) override;
    void startTimer(std::chrono::milliseconds delay) override;

private:
    void place();
    void stopTimer();

    GtkEntry* field_;
    GtkWidget* popup_ = nullptr;
    GtkWidget* list_ = nullptr;
    suggest::SuggestionController* controller_ = nullptr;
    std::vector<gulong> fieldHandlers_;
    SourceId timer_;
    bool filling_ = false;  // the list's own selection changes are not the user's
};

}  // namespace sousuo::gtk
