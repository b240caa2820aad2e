#include "app/window_model.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/end_sequence.h"
#include "picture_fixtures.h"

namespace sousuo {
namespace {

// A native window that keeps what the calls set and records every call that changes something.
class FakeNativeWindow : public NativeWindow {
public:
    bool isAlive = true;
    std::map<Control, std::intptr_t> handles;  // a control missing here has no native widget
    std::pair<int, int> place{10, 20};
    std::pair<int, int> size{455, 33};
    std::map<Control, std::pair<int, int>> places;
    std::map<Control, std::pair<int, int>> sizes;
    Text title, caption, edit;
    int mode = 0;
    Picture picture;  // the last one shown
    std::vector<std::string> calls;

    FakeNativeWindow() {
        for (std::size_t i = 0; i < AllControls.size(); ++i) {
            handles[AllControls[i]] = static_cast<std::intptr_t>(100 + i);
        }
    }
    bool alive() const override { return isAlive; }
    std::intptr_t handleOf(Control control) const override {
        const auto found = handles.find(control);
        return found == handles.end() ? 0 : found->second;
    }
    std::pair<int, int> windowPlace() override { return place; }
    std::pair<int, int> windowSize() override { return size; }
    void moveWindow(int left, int top) override {
        place = {left, top};
        record("move", left, top);
    }
    void setWindowWidth(int width) override {
        size.first = width;
        record("width", width);
    }
    void setWindowHeight(int height) override {
        size.second = height;
        record("height", height);
    }
    std::pair<int, int> controlPlace(Control control) override { return places[control]; }
    std::pair<int, int> controlSize(Control control) override { return sizes[control]; }
    void placeControl(Control control, int left, int top) override {
        places[control] = {left, top};
        record("place", left, top);
    }
    void sizeControl(Control control, int width, int height) override {
        sizes[control] = {width, height};
        record("size", width, height);
    }
    bool visible(Control) override { return true; }
    void setVisible(Control, bool visible) override { record("visible", visible); }
    bool enabled(Control) override { return false; }
    void setEnabled(Control, bool enabled) override { record("enabled", enabled); }
    void setWindowTitle(const Text& text) override {
        title = text;
        calls.push_back("title " + text);
    }
    Text labelCaption(Control) override { return caption; }
    void setLabelCaption(Control, const Text& text) override { caption = text; }
    Text editText() override { return edit; }
    void setEditText(const Text& text) override { edit = text; }
    void showPicture(Control, Picture shown) override {
        calls.push_back("picture " + std::to_string(shown.width()) + "x" +
                        std::to_string(shown.height()) + " " + std::to_string(shown.frames.size()));
        picture = std::move(shown);
    }
    int displayMode(Control) override { return mode; }
    void setDisplayMode(Control, int value) override {
        mode = value;
        record("mode", value);
    }
    std::intptr_t beginCaptionDrag(std::intptr_t second) override {
        record("drag", static_cast<int>(second));
        return 7;
    }

private:
    void record(const std::string& what, int first, int second) {
        calls.push_back(what + " " + std::to_string(first) + "," + std::to_string(second));
    }
    void record(const std::string& what, int value) {
        calls.push_back(what + " " + std::to_string(value));
    }
};

// The hand-off runs the work at once and counts it; callerOnWindowThread says whether the
// caller stands for the window thread or for another one (the start-up worker).
struct Model {
    FakeNativeWindow native;
    std::vector<std::string> fatalErrors;
    int handOffs = 0;
    bool callerOnWindowThread = true;
    WindowModel model{native,
                      {.onWindowThread = [this] { return callerOnWindowThread; },
                       .runOnWindowThread =
                           [this](const std::function<void()>& work) {
                               ++handOffs;
                               work();
                           }},
                      [this](std::string_view message) { fatalErrors.emplace_back(message); }};
};

TEST(WindowModel, PropertiesTheToolkitsDoNotHoldReadTheirDefaultsThenWhatWasWritten) {
    const struct {
        Control control;
        int index;
        PropertyValue before;
        PropertyValue written;
        PropertyValue after;
    } rows[] = {
        {Control::mainWindow, prop::caption, Text("1.0"), Text("2.0"), Text("2.0")},
        {Control::closeButton, prop::backColour, std::int32_t(ButtonFaceColour), 0x00FF00,
         0x00FF00},
        {Control::queryEdit, prop::tag, Text(), Text("t"), Text("t")},
        {Control::dragLabel, prop::mousePointer, Bytes(), Bytes{1, 2, 3}, Bytes{1, 2, 3}},
        {Control::searchButton, prop::picture, Bytes(), Bytes{0xFF, 0xD8}, Bytes{0xFF, 0xD8}},
        {Control::resetButton, prop::border, 0, 9, 5},
        {Control::resetButton, prop::border, 0, -1, 0},
        {Control::toolbarGroup, prop::caption, 0, 12, 12},  // no row: a number kept as written
        {Control::bannerLabel, 30, 0, -4, -4},
    };
    for (const auto& row : rows) {
        Model m;
        EXPECT_EQ(m.model.readProperty(row.control, row.index), row.before) << row.index;
        m.model.writeProperty(row.control, row.index, row.written);
        EXPECT_EQ(m.model.readProperty(row.control, row.index), row.after) << row.index;
        EXPECT_TRUE(m.fatalErrors.empty());
    }
}

TEST(WindowModel, WritesReachTheNativeWindowClampedAndOneDimensionAtATime) {
    const struct {
        Control control;
        int index;
        std::int32_t value;
        const char* call;
    } rows[] = {
        {Control::mainWindow, prop::left, 40000, "move 32627,20"},
        {Control::mainWindow, prop::top, -40000, "move 10,-32627"},
        {Control::mainWindow, prop::width, 1142, "width 1142"},
        {Control::mainWindow, prop::height, -3, "height 0"},
        {Control::queryEdit, prop::top, -5, "place 0,-5"},
        {Control::queryEdit, prop::width, 40000, "size 32627,0"},
        {Control::searchButton, prop::displayMode, 7, "mode 2"},
        {Control::searchButton, prop::visible, 3, "visible 1"},
        {Control::searchButton, prop::disabled, 1, "enabled 0"},
    };
    for (const auto& row : rows) {
        Model m;
        m.model.writeProperty(row.control, row.index, row.value);
        EXPECT_EQ(m.native.calls, std::vector<std::string>{row.call}) << row.call;
    }
}

TEST(WindowModel, ReadsComeFromTheNativeWindow) {
    Model m;
    m.native.place = {-5, 7};
    m.native.size = {1142, 567};
    m.native.places[Control::queryEdit] = {3, 4};
    m.native.sizes[Control::queryEdit] = {300, 20};
    m.native.caption = "按我移动";
    m.native.edit = "\xC4\xE3\xBA\xC3";
    m.native.mode = 2;
    const struct {
        Control control;
        int index;
        PropertyValue value;
    } rows[] = {
        {Control::mainWindow, prop::left, -5},
        {Control::mainWindow, prop::top, 7},
        {Control::mainWindow, prop::width, 1142},
        {Control::mainWindow, prop::height, 567},
        {Control::queryEdit, prop::left, 3},
        {Control::queryEdit, prop::height, 20},
        {Control::queryEdit, prop::text, Text("\xC4\xE3\xBA\xC3")},
        {Control::dragLabel, prop::caption, Text("按我移动")},
        {Control::searchButton, prop::displayMode, 2},
        {Control::searchButton, prop::visible, 1},
        {Control::searchButton, prop::disabled, 1},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(m.model.readProperty(row.control, row.index), row.value) << row.index;
    }
    m.model.writeProperty(Control::mainWindow, prop::caption, Text("1.1"));
    EXPECT_EQ(m.native.title, "1.1");
}

TEST(WindowModel, AccessToAMissingWindowIsFatalOnTheWindowThreadAndDroppedElsewhere) {
    const struct {
        bool windowAlive;
        bool controlHasWidget;
        int index;
        std::string_view fatal;
    } rows[] = {
        {false, true, prop::left, WindowNotLoaded},
        {false, true, prop::caption, WindowNotLoaded},
        {true, false, prop::left, ControlWindowNotLoaded},
        {true, false, prop::picture, ControlWindowNotLoaded},
    };
    for (const auto& row : rows) {
        Model m;
        m.native.isAlive = row.windowAlive;
        if (!row.controlHasWidget) m.native.handles.erase(Control::searchButton);
        EXPECT_EQ(m.model.readProperty(Control::searchButton, row.index),
                  PropertyValue{std::int32_t{0}});
        m.model.writeProperty(Control::searchButton, row.index, 5);
        EXPECT_EQ(m.fatalErrors,
                  (std::vector<std::string>{std::string(row.fatal), std::string(row.fatal)}));
        EXPECT_TRUE(m.native.calls.empty());

        // The same calls from another thread (the worker after the window is gone) are dropped.
        m.fatalErrors.clear();
        m.callerOnWindowThread = false;
        m.model.writeProperty(Control::searchButton, row.index, 5);
        EXPECT_EQ(m.model.windowHandleOf(Control::searchButton), 0);
        EXPECT_TRUE(m.fatalErrors.empty());
    }
    Model m;
    m.native.handles.erase(Control::closeButton);
    EXPECT_EQ(m.model.windowHandleOf(Control::closeButton), 0);
    EXPECT_EQ(m.model.sendMessageTo(Control::closeButton, NonClientLeftDown, CaptionHit, 0), 0);
    EXPECT_EQ(m.fatalErrors,
              (std::vector<std::string>{std::string(ControlMissing), std::string(ControlMissing)}));
}

// The start-up worker and the picture thread write pictures from their own threads: the model
// decodes there, and the window thread is handed frames to show.
TEST(WindowModel, APictureWrittenFromAnotherThreadReachesTheNativeWindowDecoded) {
    for (const testing::GoodPicture& good : testing::GoodPictures) {
        Model m;
        m.callerOnWindowThread = false;
        const Bytes bytes = testing::pictureFixture(good.name);
        m.model.writeProperty(Control::closeButton, prop::picture, bytes);
        EXPECT_EQ(m.native.calls, std::vector<std::string>{"picture 16x8 1"}) << good.name;
        ASSERT_EQ(m.native.picture.frames.size(), 1u) << good.name;
        EXPECT_NEAR(m.native.picture.frames[0].rgba[0], good.left.r, good.tolerance) << good.name;
        EXPECT_EQ(m.model.readProperty(Control::closeButton, prop::picture), PropertyValue{bytes});
        EXPECT_EQ(m.handOffs, 2);
    }
    Model m;
    m.model.writeProperty(Control::searchButton, prop::picture,
                          testing::pictureFixture("anim.gif"));
    ASSERT_GT(m.native.picture.frames.size(), 1u);
    EXPECT_GT(m.native.picture.frames[0].delayMs, 0);
}

// Bytes that are no picture clear the box, as the empty buffer does; the native window gets the
// empty picture, never the bytes, and a read still gives back what was written.
TEST(WindowModel, BytesThatDoNotDecodeLeaveTheBoxBare) {
    std::vector<Bytes> written{Bytes(), bytesOf("<html><body>404 Not Found</body></html>")};
    for (const char* name : testing::BrokenPictures)
        written.push_back(testing::pictureFixture(name));
    written.push_back(testing::pictureFixture("huge.png"));  // more pixels than a picture may have
    for (const Bytes& bytes : written) {
        Model m;
        m.callerOnWindowThread = false;
        m.model.writeProperty(Control::searchButton, prop::picture,
                              testing::pictureFixture("split.png"));
        m.model.writeProperty(Control::searchButton, prop::picture, bytes);
        EXPECT_EQ(m.native.calls, (std::vector<std::string>{"picture 16x8 1", "picture 0x0 0"}))
            << bytes.size() << " bytes";
        EXPECT_EQ(m.model.readProperty(Control::searchButton, prop::picture), PropertyValue{bytes});
    }
}

TEST(WindowModel, OnlyTheCaptionPressOnTheWindowDrags) {
    Model m;
    EXPECT_EQ(m.model.sendMessageTo(Control::mainWindow, NonClientLeftDown, CaptionHit, 9), 7);
    EXPECT_EQ(m.model.sendMessageTo(Control::dragLabel, NonClientLeftDown, CaptionHit, 9), 0);
    EXPECT_EQ(m.model.sendMessageTo(Control::mainWindow, NonClientLeftDown, 1, 9), 0);
    EXPECT_EQ(m.model.sendMessageTo(Control::mainWindow, 0x201, CaptionHit, 9), 0);
    EXPECT_EQ(m.native.calls, std::vector<std::string>{"drag 9"});
    EXPECT_EQ(m.model.windowHandleOf(Control::queryEdit), m.native.handleOf(Control::queryEdit));
    EXPECT_EQ(m.handOffs, 5);  // every operation goes through the window thread's hand-off
}

}  // namespace
}  // namespace sousuo
