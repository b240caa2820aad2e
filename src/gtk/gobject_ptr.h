#pragma once
// Owners for GLib, GObject and Pango resources held by C++ objects.

#include <glib-object.h>

#include <memory>
#include <utility>

namespace sousuo::gtk {

struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};

/// A strong reference to a GObject, released when the owner goes.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFreeDeleter {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

struct GErrorDeleter {
    void operator()(GError* error) const {
        if (error) g_error_free(error);
    }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

/// A C resource freed by one function, for the types GLib's and Pango's own owners do not cover:
/// std::unique_ptr<PangoFontDescription, FreedBy<pango_font_description_free>>.
template <auto Free>
struct FreedBy {
    template <typename T>
    void operator()(T* resource) const {
        if (resource) Free(resource);
    }
};

/// A source of the main loop (a time-out, an idle call, a descriptor watch) by its id, removed
/// when the owner goes or takes another. A callback that ends its own source (returns
/// G_SOURCE_REMOVE) calls ended() first, as the id is then no longer valid.
class SourceId {
public:
    SourceId() = default;
    SourceId(const SourceId&) = delete;
    SourceId& operator=(const SourceId&) = delete;
    ~SourceId() { remove(); }

    SourceId& operator=(guint id) {
        remove();
        id_ = id;
        return *this;
    }
    explicit operator bool() const { return id_ != 0; }

    /// Removes the source, if there is one.
    void remove() {
        if (id_ != 0) g_source_remove(std::exchange(id_, 0));
    }
    /// The source has ended by itself.
    void ended() { id_ = 0; }

private:
    guint id_ = 0;
};

}  // namespace sousuo::gtk
