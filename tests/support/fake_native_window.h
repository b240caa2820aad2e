/*
 * The state is plain public fields. Tests set them before a call and read them after. Getters read
 * these fields and maps, and most setters write them and then add one formatted line to `calls`. A
 * control missing from a map reads as its default: zero place and size, shown, enabled, an empty
 * caption and mode 0. Captions and edit text are kept but not recorded, and stripStateChanged
 * fills its own two fields instead.
 */
#pragma once
// A platform window for the window model without a screen: it keeps what the calls set, per
// control, and records every call that changes something.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/native_window.h"

namespace sousuo::testing {

class FakeNativeWindow : public NativeWindow {
public:
    // Tests clear this to act as a destroyed window.
    bool isAlive = true;
    std::map<Control, std::intptr_t> handles;  // a control missing here has no native widget
    // The window's place and size before any move.
    Point place{10, 20};
    Size size{455, 33};
    double scale = 1.0;  // the window's scale (core/window_scale.h)
    std::map<Control, Point> places;
    std::map<Control, Size> sizes;
    std::map<Control, bool> hidden;    // shown unless set
    std::map<Control, bool> disabled;  // enabled unless set
    std::map<Control, Text> captions;
    std::map<Control, int> modes;
    // The window title and the edit field's text.
    Text title, edit;
    Picture picture;  // the last one shown
    /// "move l,t", "width w", "height h", "place l,t", "size w,h", "visible v", "enabled e",
    /// "title t", "picture WxH n", "mode m", "drag s".
    std::vector<std::string> calls;
    /// Each reported state, true for expanded, and the order last given with it.
    std::vector<bool> stripStates;
    // The order given with the last strip state; each call replaces it.
    std::vector<Control> tabOrder;

    // Every control gets a distinct handle in AllControls order, 0x100 for the first, 0x101 for
    // the second, and so on; a test erases an entry to take a widget away.
    FakeNativeWindow() {
        for (std::size_t i = 0; i < AllControls.size(); ++i) {
            handles[AllControls[i]] = static_cast<std::intptr_t>(0x100 + i);
        }
    }
    bool alive() const override { return isAlive; }
    // A control with no entry gives handle 0.
    std::intptr_t handleOf(Control control) const override {
        const auto found = handles.find(control);
        return found == handles.end() ? 0 : found->second;
    }
    double windowScale() const override { return scale; }
    Point windowPlace() const override { return place; }
    Size windowSize() const override { return size; }
    // The stored state is updated before the call is recorded, so the two agree when a test reads
    // them.
    void moveWindow(int left, int top) override {
        place = {left, top};
        record("move", left, top);
    }
    void setWindowWidth(int width) override {
        size.width = width;
        record("width", width);
    }
    void setWindowHeight(int height) override {
        size.height = height;
        record("height", height);
    }
    // Not recorded in `calls`; stripStates and tabOrder hold it instead.
    void stripStateChanged(bool expanded, std::span<const Control> order) override {
        stripStates.push_back(expanded);
        tabOrder.assign(order.begin(), order.end());
    }
    Point controlPlace(Control control) const override { return valueOr(places, control, {}); }
    Size controlSize(Control control) const override { return valueOr(sizes, control, {}); }
    void placeControl(Control control, int left, int top) override {
        places[control] = {left, top};
        record("place", left, top);
    }
    void sizeControl(Control control, int width, int height) override {
        sizes[control] = {width, height};
        record("size", width, height);
    }
    bool visible(Control control) const override { return !valueOr(hidden, control, false); }
    void setVisible(Control control, bool visible) override {
        hidden[control] = !visible;
        record("visible", visible);
    }
    bool enabled(Control control) const override { return !valueOr(disabled, control, false); }
    void setEnabled(Control control, bool enabled) override {
        disabled[control] = !enabled;
        record("enabled", enabled);
    }
    void setWindowTitle(const Text& text) override {
        title = text;
        calls.push_back("title " + text);
    }
    Text labelCaption(Control label) const override { return valueOr(captions, label, {}); }
    // Neither caption nor edit-text changes are recorded in `calls`.
    void setLabelCaption(Control label, const Text& text) override { captions[label] = text; }
    Text editText() const override { return edit; }
    void setEditText(const Text& text) override { edit = text; }
    // The control is ignored, so one picture field serves every control; its size and frame count
    // are recorded before it is moved in.
    void showPicture(Control, Picture shown) override {
        calls.push_back("picture " + std::to_string(shown.width()) + "x" +
                        std::to_string(shown.height()) + " " + std::to_string(shown.frames.size()));
        picture = std::move(shown);
    }
    int displayMode(Control box) const override { return valueOr(modes, box, 0); }
    void setDisplayMode(Control box, int value) override {
        modes[box] = value;
        record("mode", value);
    }
    // Records the second argument and returns a fixed 7, so a test can check that value is passed
    // on.
    std::intptr_t beginCaptionDrag(std::intptr_t second) override {
        record("drag", static_cast<int>(second));
        return 7;
    }

private:
    // A missing control gives the fallback, so an unset map entry reads as the default.
    template <typename Value>
    static Value valueOr(const std::map<Control, Value>& values, Control control, Value fallback) {
        const auto found = values.find(control);
        return found == values.end() ? fallback : found->second;
    }
    // Writes lines such as "move 3,4" or "size 200,30".
    void record(const std::string& what, int first, int second) {
        calls.push_back(what + " " + std::to_string(first) + "," + std::to_string(second));
    }
    // Writes lines such as "width 200" or "visible 1".
    void record(const std::string& what, int value) {
        calls.push_back(what + " " + std::to_string(value));
    }
};

}  // namespace sousuo::testing
