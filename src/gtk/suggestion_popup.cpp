/*
 * Shows the controller's suggestion rows in a popup window placed at the query field, and turns
 * the field's signals into controller calls. The constructor builds the window and links field and
 * list for screen readers; attach() then connects the field's signals, keeping their handler ids
 * so the destructor can disconnect them from the field, which outlives the popup. The controller
 * drives the view back through showList, hideList, setFieldText and startTimer; showList rebuilds
 * every row, then places and shows the window. One timer runs at a time, since each start first
 * removes the one before.
 */
#include "gtk/suggestion_popup.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "suggest/list_place.h"
#include "suggest/suggestion_texts.h"

namespace sousuo::gtk {
namespace {

using suggest::ClearHistoryItem;
using suggest::HistoryMark;
using suggest::ListName;
using suggest::RemoteItem;

// Rows are found by the list's widget name and the history mark by its style class, both set
// below.
constexpr const char* PopupCss = R"(
#suggestionList row { padding: 2px 6px; }
#suggestionList .history-mark { color: #767676; font-size: smaller; }
)";

// Maps only the keys the list handles; any other key gives nullopt and goes to the field
// untouched. Plain Delete also gives nullopt, so it still deletes text in the field.
std::optional<suggest::ListKey> listKeyOf(const GdkEventKey* key) {
    switch (key->keyval) {
        case GDK_KEY_Down:
        case GDK_KEY_KP_Down:
            return suggest::ListKey::down;
        case GDK_KEY_Up:
        case GDK_KEY_KP_Up:
            return suggest::ListKey::up;
        case GDK_KEY_Escape:
            return suggest::ListKey::escape;
        case GDK_KEY_Tab:
        case GDK_KEY_ISO_Left_Tab:
            return suggest::ListKey::tab;
        case GDK_KEY_Delete:
        case GDK_KEY_KP_Delete:
            if ((key->state & GDK_SHIFT_MASK) != 0) return suggest::ListKey::shiftDelete;
            break;
        default:
            break;
    }
    return std::nullopt;
}

// The label ellipsizes at its end, so a long suggestion can shrink to the width the popup requests
// instead of widening it.
GtkWidget* rowWidget(const suggest::Row& row) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    GtkWidget* text = gtk_label_new(row.text.c_str());
    gtk_label_set_xalign(GTK_LABEL(text), 0);
    gtk_label_set_ellipsize(GTK_LABEL(text), PANGO_ELLIPSIZE_END);
    gtk_box_pack_start(GTK_BOX(box), text, TRUE, TRUE, 0);
    GtkWidget* item = gtk_list_box_row_new();
    gtk_container_add(GTK_CONTAINER(item), box);
    AtkObject* accessible = gtk_widget_get_accessible(item);
    if (row.history) {
        GtkWidget* mark = gtk_label_new(HistoryMark);
        gtk_style_context_add_class(gtk_widget_get_style_context(mark), "history-mark");
        gtk_box_pack_end(GTK_BOX(box), mark, FALSE, FALSE, 0);
        // The mark also becomes the row's accessible description, so a screen reader tells history
        // rows apart as the eye does.
        atk_object_set_description(accessible, HistoryMark);
    }
    atk_object_set_name(accessible, row.text.c_str());
    return item;
}

}  // namespace

// Adds the popup's CSS to the default screen on each construction, as addScreenCss does.
SuggestionPopup::SuggestionPopup(GtkEntry* field) : field_(field) {
    const GObjectPtr<GtkCssProvider> css(gtk_css_provider_new());
    gtk_css_provider_load_from_data(css.get(), PopupCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                              GTK_STYLE_PROVIDER(css.get()),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

    // A popup window is not managed by the window manager, and with accept-focus off the field
    // keeps the focus while the list is shown.
    popup_ = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_set_type_hint(GTK_WINDOW(popup_), GDK_WINDOW_TYPE_HINT_COMBO);
    gtk_window_set_accept_focus(GTK_WINDOW(popup_), FALSE);
    GtkWidget* frame = gtk_frame_new(nullptr);
    list_ = gtk_list_box_new();
    gtk_widget_set_name(list_, "suggestionList");
    gtk_list_box_set_selection_mode(GTK_LIST_BOX(list_), GTK_SELECTION_SINGLE);
    gtk_list_box_set_activate_on_single_click(GTK_LIST_BOX(list_), TRUE);
    // The list must not take focus either; keys reach it only through the field's key-press
    // handler.
    gtk_widget_set_can_focus(list_, FALSE);
    gtk_container_add(GTK_CONTAINER(frame), list_);
    gtk_container_add(GTK_CONTAINER(popup_), frame);

    // Screen readers: a list box named for what it holds, controlled by the query field.
    AtkObject* listAccessible = gtk_widget_get_accessible(list_);
    atk_object_set_name(listAccessible, ListName);
    AtkObject* fieldAccessible = gtk_widget_get_accessible(GTK_WIDGET(field_));
    atk_object_add_relationship(fieldAccessible, ATK_RELATION_CONTROLLER_FOR, listAccessible);
    atk_object_add_relationship(listAccessible, ATK_RELATION_CONTROLLED_BY, fieldAccessible);
}

// The timer goes first so its callback cannot reach a destroyed popup; the list's handler needs no
// disconnect because the list dies with the window.
SuggestionPopup::~SuggestionPopup() {
    stopTimer();
    for (const gulong handler : fieldHandlers_) g_signal_handler_disconnect(field_, handler);
    gtk_widget_destroy(popup_);
}

void SuggestionPopup::attach(suggest::SuggestionController& controller) {
    controller_ = &controller;
    const auto connect = [this](const char* signal, GCallback callback) {
        // Ids are kept for the destructor, since these handlers sit on the field, which lives on
        // after the popup.
        fieldHandlers_.push_back(g_signal_connect(field_, signal, callback, this));
    };
    connect("changed", G_CALLBACK(+[](GtkEditable* editable, gpointer self) {
                static_cast<SuggestionPopup*>(self)->controller_->textChanged(
                    gtk_entry_get_text(GTK_ENTRY(editable)));
            }));
    connect("preedit-changed", G_CALLBACK(+[](GtkEntry*, const char* preedit, gpointer self) {
                static_cast<SuggestionPopup*>(self)->controller_->compositionChanged(
                    preedit != nullptr && preedit[0] != '\0');
            }));
    // Before the field's own handling, which gives the key to the input method first: while it
    // composes the controller leaves every key to it.
    connect("key-press-event",
            G_CALLBACK(+[](GtkWidget*, GdkEventKey* key, gpointer self) -> gboolean {
                // TRUE stops the field's own handling; a key the controller declines, or one
                // outside the map, goes on to the input method and the field.
                const auto listKey = listKeyOf(key);
                return listKey &&
                       static_cast<SuggestionPopup*>(self)->controller_->keyPressed(*listKey);
            }));
    // FALSE lets the field's own focus-out handling run after the list closes.
    connect("focus-out-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                static_cast<SuggestionPopup*>(self)->controller_->close();
                return FALSE;
            }));
    connect("populate-popup", G_CALLBACK(+[](GtkEntry*, GtkWidget* menu, gpointer self) {
                auto* popup = static_cast<SuggestionPopup*>(self);
                // Only a GtkMenu gets the extra items; any other popup widget is left as it is.
                if (!GTK_IS_MENU(menu)) return;
                // Closes the list before the context menu shows, so the two are never open
                // together.
                popup->controller_->close();
                gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new());
                GtkWidget* remote = gtk_check_menu_item_new_with_label(RemoteItem);
                gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(remote),
                                               popup->controller_->remoteSuggestions());
                g_signal_connect(
                    remote, "toggled", G_CALLBACK(+[](GtkCheckMenuItem* item, gpointer data) {
                        static_cast<SuggestionPopup*>(data)->controller_->setRemoteSuggestions(
                            gtk_check_menu_item_get_active(item));
                    }),
                    popup);
                gtk_menu_shell_append(GTK_MENU_SHELL(menu), remote);
                GtkWidget* clear = gtk_menu_item_new_with_label(ClearHistoryItem);
                g_signal_connect(
                    clear, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer data) {
                        static_cast<SuggestionPopup*>(data)->controller_->clearHistory();
                    }),
                    popup);
                gtk_menu_shell_append(GTK_MENU_SHELL(menu), clear);
                // New menu items are hidden until shown.
                gtk_widget_show_all(menu);
            }));
    g_signal_connect(list_, "row-activated",
                     G_CALLBACK(+[](GtkListBox*, GtkListBoxRow* row, gpointer self) {
                         auto* popup = static_cast<SuggestionPopup*>(self);
                         // Activations raised while showList rebuilds the rows are not the user's
                         // and are not reported.
                         if (popup->filling_) return;
                         popup->controller_->rowClicked(
                             static_cast<std::size_t>(gtk_list_box_row_get_index(row)));
                     }),
                     this);
}

void SuggestionPopup::showList(const std::vector<suggest::Row>& rows,
                               std::optional<std::size_t> selected) {
    filling_ = true;
    // Only the GList is freed by the pointer; each row widget is destroyed in the loop.
    const std::unique_ptr<GList, FreedBy<g_list_free>> children(
        gtk_container_get_children(GTK_CONTAINER(list_)));
    for (GList* child = children.get(); child != nullptr; child = child->next) {
        gtk_widget_destroy(GTK_WIDGET(child->data));
    }
    for (const suggest::Row& row : rows) gtk_container_add(GTK_CONTAINER(list_), rowWidget(row));
    gtk_widget_show_all(list_);
    // An index past the rows gives no row and clears the selection: with 3 rows and selected 5,
    // none is selected.
    GtkListBoxRow* chosen =
        selected ? gtk_list_box_get_row_at_index(GTK_LIST_BOX(list_), static_cast<int>(*selected))
                 : nullptr;
    if (chosen != nullptr) {
        gtk_list_box_select_row(GTK_LIST_BOX(list_), chosen);
    } else {
        gtk_list_box_unselect_all(GTK_LIST_BOX(list_));
    }
    filling_ = false;
    // The window is placed and sized before it is shown, so it appears at its final spot.
    place();
    gtk_widget_show_all(popup_);
}

void SuggestionPopup::hideList() { gtk_widget_hide(popup_); }

void SuggestionPopup::setFieldText(const std::string& utf8) {
    gtk_entry_set_text(field_, utf8.c_str());
    // The caret goes to the end of the text; the "changed" signal connected in attach() reports
    // the new text to the controller.
    gtk_editable_set_position(GTK_EDITABLE(field_), -1);
}

void SuggestionPopup::startTimer(std::chrono::milliseconds delay) {
    stopTimer();
    timer_ = g_timeout_add(
        static_cast<guint>(delay.count()),
        +[](gpointer self) -> gboolean {
            auto* popup = static_cast<SuggestionPopup*>(self);
            // The source ends by returning G_SOURCE_REMOVE, so timer_ is marked ended first;
            // timerFired may call startTimer, which stores a new id.
            popup->timer_.ended();
            popup->controller_->timerFired();
            return G_SOURCE_REMOVE;
        },
        this);
}

void SuggestionPopup::stopTimer() { timer_.remove(); }

void SuggestionPopup::place() {
    GtkWidget* field = GTK_WIDGET(field_);
    GtkWidget* top = gtk_widget_get_toplevel(field);
    GdkWindow* topWindow = gtk_widget_get_window(top);
    // Before the window is realized there is no GdkWindow to measure from, and the popup keeps its
    // last place.
    if (topWindow == nullptr) return;
    gtk_window_set_transient_for(GTK_WINDOW(popup_), GTK_WINDOW(top));
    int x = 0;
    int y = 0;
    gdk_window_get_origin(topWindow, &x, &y);
    int fieldX = 0;
    int fieldY = 0;
    gtk_widget_translate_coordinates(field, top, 0, 0, &fieldX, &fieldY);
    x += fieldX;
    // Field position on screen: window origin (100,200) and field at (10,8) in the window give
    // (110,208).
    y += fieldY;
    const int fieldHeight = gtk_widget_get_allocated_height(field);
    // GTK's pixels are already at the screen's scale.
    const int width = suggest::listWidth(gtk_widget_get_allocated_width(field), 1.0);

    gtk_widget_set_size_request(popup_, width, -1);
    int height = 0;
    // Setting the preferred height and resizing lets the window shrink when fewer rows remain.
    gtk_widget_get_preferred_height(popup_, nullptr, &height);
    gtk_window_resize(GTK_WINDOW(popup_), width, height);

    GdkRectangle area{};
    // The work area of the monitor showing the window bounds where listPlace may put the list.
    gdk_monitor_get_workarea(
        gdk_display_get_monitor_at_window(gdk_display_get_default(), topWindow), &area);
    const Rect spot = suggest::listPlace({x, y, width, fieldHeight}, {width, height},
                                         {area.x, area.y, area.width, area.height});
    gtk_window_move(GTK_WINDOW(popup_), spot.left, spot.top);
}

}  // namespace sousuo::gtk
