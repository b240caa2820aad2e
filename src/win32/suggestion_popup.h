#pragma once
// The suggestion list's Windows side: a top-most tool window without activation under the query
// field, holding a standard list box (which gives assistive tools the list and its selection),
// and the field's messages (text changes, composition, keys, focus, context menu) reported to the
// shared controller. The field keeps the keyboard focus while the list is open. Window thread.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "suggest/suggestion_controller.h"
#include "suggest/suggestion_view.h"
#include "win32/gdi_object.h"
#include "win32/windows_api.h"

namespace sousuo::win32 {

class SuggestionPopup : public suggest::SuggestionView {
public:
    /// The list for the query field `field` of the strip window `strip`, which owns it. Either
    /// may be destroyed before the popup: the popup then shows nothing more.
    SuggestionPopup(HWND strip, HWND field);
    ~SuggestionPopup() override;
    SuggestionPopup(const SuggestionPopup&) = delete;
    SuggestionPopup& operator=(const SuggestionPopup&) = delete;

    /// Starts reporting the field's messages to the controller, which must outlive the popup.
    void attach(suggest::SuggestionController& controller);

    void showList(const std::vector<suggest::Row>& rows,
                  std::optional<std::size_t> selected) override;
    void hideList() override;
    void setFieldText(const std::string& utf8) override;
    void startTimer(std::chrono::milliseconds delay) override;

private:
    static LRESULT CALLBACK popupProcedure(HWND window, UINT message, WPARAM first, LPARAM second);
    static LRESULT CALLBACK fieldProcedure(HWND window, UINT message, WPARAM first, LPARAM second,
                                           UINT_PTR id, DWORD_PTR self);
    static LRESULT CALLBACK stripProcedure(HWND window, UINT message, WPARAM first, LPARAM second,
                                           UINT_PTR id, DWORD_PTR self);
    static LRESULT CALLBACK listProcedure(HWND window, UINT message, WPARAM first, LPARAM second,
                                          UINT_PTR id, DWORD_PTR self);
    /// The font and the row height at the strip's DPI, when that changed.
    void applyDpi();
    void place(std::size_t rowCount);
    void drawRow(const DRAWITEMSTRUCT& item) const;
    std::string fieldText() const;  // UTF-8
    /// The field's menu: the edit commands, then the suggestion setting and the history's clear.
    void showContextMenu(LPARAM at);

    HWND strip_;
    HWND field_;
    HWND popup_ = nullptr;
    HWND list_ = nullptr;
    suggest::SuggestionController* controller_ = nullptr;
    std::vector<suggest::Row> shownRows_;  // in the list box; none while hidden
    UINT dpi_ = 0;                         // 0: no font made yet
    double scale_ = 1.0;
    FontObject font_;
    int rowHeight_ = 0;
    bool escapeTaken_ = false;  // the list took the Escape key: its character is not the field's
};

}  // namespace sousuo::win32
