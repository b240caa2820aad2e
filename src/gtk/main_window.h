#pragma once
// MainWindow and its eight controls, built from the window layout, with their events mapped to the
// program's events; the window model's NativeWindow, each call translated to GTK (and the
// program's Text to UTF-8 and back). Window thread only.

#include <gtk/gtk.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/control_table.h"
#include "app/events.h"
#include "app/native_window.h"
#include "core/window_layout.h"
#include "core/window_scale.h"
#include "gtk/caret_follower.h"
#include "gtk/label.h"
#include "gtk/picture_box.h"
#include "gtk/results_view.h"
#include "gtk/window_placer.h"
#include "view/pointer_return.h"

namespace sousuo::gtk {

class MainWindow final : public NativeWindow {
public:
    /// Creates the window hidden at the strip's size at its scale (455 x 33 at 96 DPI), centred on
    /// the primary monitor, with its controls. The search address prefix (UTF-8) goes to the
    /// results view, whose own pages show which query a navigation was for.
    MainWindow(EventSink sink, const std::string& utf8SearchUrlPrefix);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    GtkWindow* window() const { return GTK_WINDOW(window_); }
    /// The native widget of a control (the window itself for mainWindow); null once destroyed.
    GtkWidget* widgetOf(Control control) const { return widgets_.find(control); }
    /// The control whose native widget is this one, if any.
    std::optional<Control> controlOf(GtkWidget* widget) const { return widgets_.controlOf(widget); }

    Label* label(Control control) const { return labels_.find(control); }
    GtkEntry* queryEdit() const { return GTK_ENTRY(queryEdit_); }
    ResultsView& results() const { return *results_; }

    /// Shows the window and puts the keyboard focus into queryEdit.
    void show();
    /// Runs work once the window is first on the screen (at once if it already is), so that
    /// what the strip does at start-up beyond showing itself does not hold its first map up.
    void afterFirstMap(std::function<void()> work);
    /// Destroys the window; its destroy event is still reported to the sink.
    void destroy();
    /// Closes the window as a close request from the system (Alt+F4) does: it is reported as
    /// about to be destroyed while it still stands where it is, then destroyed.
    void close();

    /// Warms the engine for a coming search: starts the web engine on the window thread's next
    /// idle turn, so the caller never waits for it, and opens the banner's font, which first
    /// shows when the window grows for the results. Does nothing while the engine runs or is
    /// about to start.
    void warmUpResults();

    /// GTK's integer scale: device pixels per GTK pixel.
    int deviceScale() const { return deviceScale_; }
    int toDevice(int gtkPixels) const { return gtkPixels * deviceScale_; }
    int toGtk(int devicePixels) const;

    // NativeWindow. Places and sizes are in the screen's device pixels, the desktop's own numbers:
    // GTK's pixels times its integer scale.
    double windowScale() const override { return scale_; }
    bool alive() const override { return window_ != nullptr; }
    std::intptr_t handleOf(Control control) const override {
        return reinterpret_cast<std::intptr_t>(widgetOf(control));
    }
    Point windowPlace() const override;
    Size windowSize() const override;
    void moveWindow(int left, int top) override { placer_->move(toGtk(left), toGtk(top)); }
    void setWindowWidth(int width) override { setWindowSize(toGtk(width), placer_->size().height); }
    void setWindowHeight(int height) override {
        setWindowSize(placer_->size().width, toGtk(height));
    }
    void stripStateChanged(bool expanded, std::span<const Control> tabOrder) override;
    Point controlPlace(Control control) const override;
    Size controlSize(Control control) const override;
    void placeControl(Control control, int left, int top) override;
    void sizeControl(Control control, int width, int height) override;
    bool visible(Control control) const override;
    void setVisible(Control control, bool visible) override;
    bool enabled(Control control) const override;
    void setEnabled(Control control, bool enabled) override;
    void setWindowTitle(const Text& title) override;
    Text labelCaption(Control label) const override;
    void setLabelCaption(Control label, const Text& caption) override;
    Text editText() const override;
    void setEditText(const Text& text) override;
    void showPicture(Control pictureBox, Picture picture) override;
    int displayMode(Control pictureBox) const override;
    void setDisplayMode(Control pictureBox, int mode) override;
    std::intptr_t beginCaptionDrag(std::intptr_t second) override;

private:
    /// Sets the window's size in GTK's pixels.
    void setWindowSize(int width, int height);
    Point placeInGtk(Control control) const;
    void fitQueryField();
    const ControlLayout& placeOf(Control control) const;
    void buildControls(const std::string& utf8SearchUrlPrefix);
    void connectEvents();
    void reportDestroy();
    static gboolean onDelete(GtkWidget* widget, GdkEvent* event, gpointer self);
    static void onDestroy(GtkWidget* widget, gpointer self);
    static gboolean onCrossing(GtkWidget* widget, GdkEventCrossing* crossing, gpointer self);

    struct PressBinding {
        MainWindow* window;
        Event event;
    };

    EventSink sink_;
    std::vector<PressBinding> presses_;  // what each control's press signal reports
    GtkWidget* window_ = nullptr;
    GtkWidget* layout_ = nullptr;
    GtkWidget* group_ = nullptr;
    GtkWidget* queryEdit_ = nullptr;
    ControlTable<std::unique_ptr<PictureBox>> pictures_;
    ControlTable<std::unique_ptr<Label>> labels_;
    std::unique_ptr<ResultsView> results_;
    ControlTable<GtkWidget*> widgets_;
    int deviceScale_ = 1;
    double scale_ = SmallestScale;
    // The layout at the window's scale, in GTK's pixels.
    std::array<ControlLayout, WindowLayout.size()> places_ = WindowLayout;
    std::unique_ptr<WindowPlacer> placer_;  // in GTK's pixels
    std::unique_ptr<CaretFollower> caret_;  // the query field's caret for the input method
    bool warmUpQueued_ = false;             // the engine starts on the next idle turn
    PointerReturn pointer_;
    bool destroyReported_ = false;         // the will-be-destroyed event comes at most once
    std::function<void()> afterFirstMap_;  // runs at the window's first map
};

}  // namespace sousuo::gtk
