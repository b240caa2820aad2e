/*
 * Makes drawing areas whose accessible objects describe themselves from a ControlAccess stored on
 * the widget. setControlAccess attaches that record as object data. The accessible type, set on
 * the area's class, reads the record each time a tool asks for the role, the name, the click
 * action or the link, so a change in what the callbacks return shows without new objects. The link
 * object is made on first request and kept by the accessible. It holds the widget weakly, so it
 * reports itself invalid once the widget is gone.
 */
#include "gtk/control_area.h"

#include <gtk/gtk-a11y.h>

#include <memory>
#include <new>

#include "gtk/gobject_ptr.h"

namespace sousuo::gtk {
namespace {

// One record per widget: storing again under this key frees the previous record through its
// destroy notify.
constexpr const char* AccessKey = "sousuo-control-access";
constexpr const char* ClickActionName = "click";

ControlAccess* accessOf(GtkWidget* widget) {
    return widget ? static_cast<ControlAccess*>(g_object_get_data(G_OBJECT(widget), AccessKey))
                  : nullptr;
}

// gtk_accessible_get_widget gives null once the widget is gone, and the widget overload turns that
// into null.
ControlAccess* accessOf(AtkObject* accessible) {
    return accessOf(gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)));
}

// An empty result means "no link": no record, no linkTarget callback, or a callback giving an
// empty text all look the same to callers.
std::string linkTargetOf(GtkWidget* widget) {
    const ControlAccess* access = accessOf(widget);
    return access && access->linkTarget ? access->linkTarget() : std::string();
}

// ---- The link object that a link control hands out (one anchor: the control itself) ----

struct SousuoControlLink {
    AtkHyperlink parent;
    GtkWidget* widget;  // weak: the link is only valid while the control lives
};
struct SousuoControlLinkClass {
    AtkHyperlinkClass parentClass;
};

GType sousuo_control_link_get_type();
G_DEFINE_TYPE(SousuoControlLink, sousuo_control_link, ATK_TYPE_HYPERLINK)

void sousuo_control_link_init(SousuoControlLink* link) { link->widget = nullptr; }

// If the widget died first, GObject has already nulled the field through the weak pointer, so
// there is nothing to remove.
void sousuo_control_link_finalize(GObject* object) {
    auto* link = reinterpret_cast<SousuoControlLink*>(object);
    if (link->widget)
        g_object_remove_weak_pointer(G_OBJECT(link->widget),
                                     reinterpret_cast<gpointer*>(&link->widget));
    G_OBJECT_CLASS(sousuo_control_link_parent_class)->finalize(object);
}

// One anchor at index 0, the control itself; start and end indices stay 0 because the link sits in
// no text.
void sousuo_control_link_class_init(SousuoControlLinkClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = sousuo_control_link_finalize;
    AtkHyperlinkClass* link = ATK_HYPERLINK_CLASS(klass);
    link->get_uri = +[](AtkHyperlink* self, gint index) -> gchar* {
        if (index != 0) return nullptr;
        const std::string target = linkTargetOf(reinterpret_cast<SousuoControlLink*>(self)->widget);
        return target.empty() ? nullptr : g_strdup(target.c_str());
    };
    link->get_object = +[](AtkHyperlink* self, gint index) -> AtkObject* {
        GtkWidget* widget = reinterpret_cast<SousuoControlLink*>(self)->widget;
        return index == 0 && widget ? gtk_widget_get_accessible(widget) : nullptr;
    };
    link->get_n_anchors = +[](AtkHyperlink*) -> gint { return 1; };
    // Valid only while the target is non-empty; once the widget is gone, linkTargetOf(nullptr)
    // gives an empty text, so the link turns invalid.
    link->is_valid = +[](AtkHyperlink* self) -> gboolean {
        return !linkTargetOf(reinterpret_cast<SousuoControlLink*>(self)->widget).empty();
    };
    link->get_start_index = +[](AtkHyperlink*) -> gint { return 0; };
    link->get_end_index = +[](AtkHyperlink*) -> gint { return 0; };
}

// ---- The accessible object of a control area ----

// What an accessible object owns: made with the object and destroyed with it.
struct AccessibleOwned {
    GObjectPtr<AtkHyperlink> link;  // made on first request
    GCharPtr name;                  // the last text handed out as the name
};

struct SousuoControlAccessible {
    GtkWidgetAccessible parent;
    AccessibleOwned owned;
};
struct SousuoControlAccessibleClass {
    GtkWidgetAccessibleClass parentClass;
};

void actionInterfaceInit(AtkActionIface* iface);
void hyperlinkImplInterfaceInit(AtkHyperlinkImplIface* iface);

GType sousuo_control_accessible_get_type();
G_DEFINE_TYPE_WITH_CODE(SousuoControlAccessible, sousuo_control_accessible,
                        GTK_TYPE_WIDGET_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, actionInterfaceInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_HYPERLINK_IMPL,
                                                  hyperlinkImplInterfaceInit))

void sousuo_control_accessible_init(SousuoControlAccessible* self) {
    // GObject allocates the instance without running C++ constructors, so the owners are built in
    // place here and destroyed by hand in finalize.
    new (&self->owned) AccessibleOwned{};
}

void sousuo_control_accessible_finalize(GObject* object) {
    // Must run before chaining up, as the parent's finalize leads to the instance memory being
    // freed.
    reinterpret_cast<SousuoControlAccessible*>(object)->owned.~AccessibleOwned();
    G_OBJECT_CLASS(sousuo_control_accessible_parent_class)->finalize(object);
}

void sousuo_control_accessible_class_init(SousuoControlAccessibleClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = sousuo_control_accessible_finalize;
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    // A non-empty link target outranks the set role: with role ATK_ROLE_PUSH_BUTTON and linkTarget
    // giving "", the tool sees a push button; once it gives an address, a link.
    atk->get_role = +[](AtkObject* object) -> AtkRole {
        const ControlAccess* access = accessOf(object);
        if (!access) return ATK_ROLE_DRAWING_AREA;
        if (access->linkTarget && !access->linkTarget().empty()) return ATK_ROLE_LINK;
        return access->role;
    };
    // The name is returned as a borrowed pointer, so the copy is kept in owned.name until the next
    // call or finalize. An empty text falls back to the name set on the accessible.
    atk->get_name = +[](AtkObject* object) -> const gchar* {
        const ControlAccess* access = accessOf(object);
        if (access && access->text) {
            const std::string text = access->text();
            if (!text.empty()) {
                GCharPtr& name = reinterpret_cast<SousuoControlAccessible*>(object)->owned.name;
                name.reset(g_strdup(text.c_str()));
                return name.get();
            }
        }
        return ATK_OBJECT_CLASS(sousuo_control_accessible_parent_class)->get_name(object);
    };
}

void actionInterfaceInit(AtkActionIface* iface) {
    iface->get_n_actions = +[](AtkAction* action) -> gint {
        const ControlAccess* access = accessOf(ATK_OBJECT(action));
        return access && access->click ? 1 : 0;
    };
    // The idle source holds a reference to the widget, dropped by g_object_unref after the
    // callback, so the widget stays valid even if it is destroyed before the idle runs. TRUE means
    // the click was queued, not that it ran.
    iface->do_action = +[](AtkAction* action, gint index) -> gboolean {
        if (index != 0) return FALSE;
        GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
        const ControlAccess* access = accessOf(widget);
        if (!access || !access->click) return FALSE;
        // The click may end the program: run it once the assistive tool has its answer.
        g_idle_add_full(
            G_PRIORITY_DEFAULT_IDLE,
            +[](gpointer area) -> gboolean {
                // The record is read again here, so the click that runs is the one set at that
                // moment.
                clickControlArea(static_cast<GtkWidget*>(area));
                return G_SOURCE_REMOVE;
            },
            g_object_ref(widget), g_object_unref);
        return TRUE;
    };
    iface->get_name = +[](AtkAction*, gint index) -> const gchar* {
        return index == 0 ? ClickActionName : nullptr;
    };
}

void hyperlinkImplInterfaceInit(AtkHyperlinkImplIface* iface) {
    // The link is made once and cached; each call returns a new reference for the caller. A widget
    // already gone at creation leaves the link without an anchor object and invalid.
    iface->get_hyperlink = +[](AtkHyperlinkImpl* impl) -> AtkHyperlink* {
        GObjectPtr<AtkHyperlink>& owned =
            reinterpret_cast<SousuoControlAccessible*>(impl)->owned.link;
        if (!owned) {
            auto* link = static_cast<SousuoControlLink*>(
                g_object_new(sousuo_control_link_get_type(), nullptr));
            link->widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(impl));
            if (link->widget) {
                g_object_add_weak_pointer(G_OBJECT(link->widget),
                                          reinterpret_cast<gpointer*>(&link->widget));
            }
            owned.reset(ATK_HYPERLINK(link));
        }
        return ATK_HYPERLINK(g_object_ref(owned.get()));
    };
}

// ---- The drawing area itself ----

struct SousuoControlArea {
    GtkDrawingArea parent;
};
struct SousuoControlAreaClass {
    GtkDrawingAreaClass parentClass;
};

GType sousuo_control_area_get_type();
G_DEFINE_TYPE(SousuoControlArea, sousuo_control_area, GTK_TYPE_DRAWING_AREA)

void sousuo_control_area_init(SousuoControlArea*) {}

// With this type set, gtk_widget_get_accessible on an area yields the accessible above.
void sousuo_control_area_class_init(SousuoControlAreaClass* klass) {
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass),
                                         sousuo_control_accessible_get_type());
}

}  // namespace

GtkWidget* newControlArea() {
    return GTK_WIDGET(g_object_new(sousuo_control_area_get_type(), nullptr));
}

// The record is copied to the heap and freed when replaced or when the widget is finalized. The
// role is recomputed on every query, so only a notification is needed.
void setControlAccess(GtkWidget* area, ControlAccess access) {
    g_object_set_data_full(
        G_OBJECT(area), AccessKey, new ControlAccess(std::move(access)),
        +[](gpointer data) { delete static_cast<ControlAccess*>(data); });
    if (AtkObject* accessible = gtk_widget_get_accessible(area)) {
        // Tell listening tools that the role may have changed.
        g_object_notify(G_OBJECT(accessible), "accessible-role");
    }
}

// Runs the click at once, unlike the accessible action, which waits for the main loop.
bool clickControlArea(GtkWidget* area) {
    const ControlAccess* access = accessOf(area);
    if (!access || !access->click) return false;
    access->click();
    return true;
}

}  // namespace sousuo::gtk
