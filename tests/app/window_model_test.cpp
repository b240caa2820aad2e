/*
 * Checks WindowModel against a fake native window. It covers reads and writes of properties by
 * control and index, the native calls each write makes, fatal errors when the window or a widget
 * is missing, the switch between expanded and collapsed with its tab order, pictures, and the
 * caption drag. Each case builds a fresh Model and then compares the fake's recorded calls and the
 * collected fatal messages. The caller's thread decides the outcome for a missing window: a fatal
 * error on the window thread, a silent drop anywhere else.
 */
#include "app/window_model.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/end_sequence.h"
#include "app/tab_order.h"
#include "fake_native_window.h"
#include "picture_fixtures.h"

namespace sousuo {
namespace {

// The hand-off runs the work at once, as the window thread, and counts it; callerOnWindowThread
// says whether the caller stands for the window thread or for another one (the start-up worker).
struct Model {
    // Binding happens in the constructor body, after native and model are both built; the unbound
    // case further down builds a WindowModel of its own instead of using Model.
    Model() { model.bind(native); }
    testing::FakeNativeWindow native;
    std::vector<std::string> fatalErrors;
    int handOffs = 0;
    bool callerOnWindowThread = true;
    // The first argument holds the two thread callbacks. The second is the fatal-error sink, which
    // only records each message so a test can compare the whole list.
    WindowModel model{{.onWindowThread = [this] { return callerOnWindowThread; },
                       .runOnWindowThread =
                           [this](const std::function<void()>& work) {
                               ++handOffs;
                               // The work runs as if on the window thread, and then the caller's
                               // flag is put back. A test that set callerOnWindowThread to false
                               // therefore keeps it false for its next call.
                               const bool caller = std::exchange(callerOnWindowThread, true);
                               work();
                               callerOnWindowThread = caller;
                           }},
                      [this](std::string_view message) { fatalErrors.emplace_back(message); }};
};

// Every row gets a fresh Model, so the before value is always the untouched default.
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

// Each row expects exactly one native call for one write.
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

// Reads take the native window's current state, set directly on the fake here, rather than
// anything written through the model.
TEST(WindowModel, ReadsComeFromTheNativeWindow) {
    Model m;
    m.native.place = {-5, 7};
    m.native.size = {1142, 567};
    m.native.places[Control::queryEdit] = {3, 4};
    m.native.sizes[Control::queryEdit] = {300, 20};
    m.native.captions[Control::dragLabel] = "按我移动";
    // The edit text comes back byte for byte, without any conversion.
    m.native.edit = "\xC4\xE3\xBA\xC3";
    m.native.modes[Control::searchButton] = 2;
    m.native.disabled[Control::searchButton] = true;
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
    // A caption write on mainWindow lands in the fake's title.
    m.model.writeProperty(Control::mainWindow, prop::caption, Text("1.1"));
    EXPECT_EQ(m.native.title, "1.1");
}

// On the window thread, a missing window or a missing widget makes both the read and the write
// report the same fatal message. The read gives 0, and no native call is made.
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
        // Removing the handle is what leaves searchButton without a widget while the window stays
        // alive.
        if (!row.controlHasWidget) m.native.handles.erase(Control::searchButton);
        EXPECT_EQ(m.model.readProperty(Control::searchButton, row.index),
                  PropertyValue{std::int32_t{0}});
        m.model.writeProperty(Control::searchButton, row.index, 5);
        EXPECT_EQ(m.fatalErrors,
                  (std::vector<std::string>{std::string(row.fatal), std::string(row.fatal)}));
        EXPECT_TRUE(m.native.calls.empty());

        // The same calls from another thread (the worker, when the window closed after it last
        // looked) are dropped, though they are carried out on the window thread.
        m.fatalErrors.clear();
        // Off the window thread the same failures stay silent, even though the hand-off runs the
        // work on the window thread, and windowHandleOf still gives 0.
        m.callerOnWindowThread = false;
        m.model.writeProperty(Control::searchButton, row.index, 5);
        EXPECT_EQ(m.model.windowHandleOf(Control::searchButton), 0);
        EXPECT_TRUE(m.fatalErrors.empty());
    }
    Model m;
    // Without a handle, windowHandleOf and sendMessageTo each report ControlMissing, which makes
    // two messages, and both calls return 0.
    m.native.handles.erase(Control::closeButton);
    EXPECT_EQ(m.model.windowHandleOf(Control::closeButton), 0);
    EXPECT_EQ(m.model.sendMessageTo(Control::closeButton, NonClientLeftDown, CaptionHit, 0), 0);
    EXPECT_EQ(m.fatalErrors,
              (std::vector<std::string>{std::string(ControlMissing), std::string(ControlMissing)}));
}

// Until bind is called, the model treats the window as not loaded: the read gives 0, and both
// calls report WindowNotLoaded.
TEST(WindowModel, BeforeAWindowIsBoundTheWindowCountsAsNotLoaded) {
    std::vector<std::string> fatalErrors;
    WindowModel unbound{{.onWindowThread = [] { return true; },
                         .runOnWindowThread = [](const std::function<void()>& work) { work(); }},
                        [&](std::string_view message) { fatalErrors.emplace_back(message); }};
    EXPECT_EQ(unbound.readProperty(Control::mainWindow, prop::left), PropertyValue{0});
    unbound.writeProperty(Control::queryEdit, prop::text, Text("q"));
    EXPECT_EQ(fatalErrors, (std::vector<std::string>(2, std::string(WindowNotLoaded))));
}

// The platforms apply the state and its keyboard order; the model alone decides it, from the
// sizes written.
TEST(WindowModel, ReportsEachChangeBetweenExpandedAndCollapsedOnceWithItsTabOrder) {
    using enum Control;
    Model m;
    // The states vector grows only when the state changes. Height 33 sets the starting state to
    // collapsed, width and left add nothing, 567 turns the strip expanded, 34 keeps it expanded,
    // 33 collapses it again, and -3 adds nothing.
    const struct {
        int index;
        std::int32_t value;
        std::vector<bool> states;
    } writes[] = {
        {prop::height, 33, {false}},  // the first size written says where the window starts
        {prop::width, 1142, {false}},
        {prop::left, 900, {false}},
        {prop::height, 567, {false, true}},
        {prop::height, 34, {false, true}},
        {prop::height, 33, {false, true, false}},
        {prop::height, -3, {false, true, false}},
    };
    for (const auto& write : writes) {
        m.model.writeProperty(mainWindow, write.index, write.value);
        EXPECT_EQ(m.native.stripStates, write.states) << write.index << "=" << write.value;
        // After every write, the native tab order must match what tabOrderFor gives for the last
        // reported state.
        const std::span<const Control> order = tabOrderFor(write.states.back());
        EXPECT_EQ(m.native.tabOrder, std::vector<Control>(order.begin(), order.end()));
    }
    EXPECT_EQ(m.native.tabOrder,
              (std::vector<Control>{queryEdit, searchButton, resetButton, closeButton}));
}

// The start-up worker and the picture thread write pictures from their own threads: the model
// decodes there, and the window thread is handed frames to show.
TEST(WindowModel, APictureWrittenFromAnotherThreadReachesTheNativeWindowDecoded) {
    // Each good fixture is written from another thread. The native window receives one 16x8 frame
    // whose first byte lies within the fixture's tolerance, and two hand-offs are counted.
    for (const testing::GoodPicture& good : testing::GoodPictures) {
        Model m;
        m.callerOnWindowThread = false;
        const Bytes bytes = testing::pictureFixture(good.name);
        m.model.writeProperty(Control::closeButton, prop::picture, bytes);
        EXPECT_EQ(m.native.calls, std::vector<std::string>{"picture 16x8 1"}) << good.name;
        ASSERT_EQ(m.native.picture.frames.size(), 1u) << good.name;
        EXPECT_NEAR(m.native.picture.frames[0].rgba[0], good.left.r, good.tolerance) << good.name;
        // Reading the picture back gives the written bytes, not the decoded frame.
        EXPECT_EQ(m.model.readProperty(Control::closeButton, prop::picture), PropertyValue{bytes});
        EXPECT_EQ(m.handOffs, 2);
    }
    // An animated GIF, written here from the window thread, decodes to several frames, and the
    // first has a positive delay.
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
        // A good picture is shown first, so the clearing call shows up as a second "picture 0x0 0"
        // call.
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
    // Only mainWindow with NonClientLeftDown and CaptionHit starts a drag. It returns 7 and
    // records "drag 9" from the last argument. Any other control, hit value or message returns 0.
    EXPECT_EQ(m.model.sendMessageTo(Control::mainWindow, NonClientLeftDown, CaptionHit, 9), 7);
    EXPECT_EQ(m.model.sendMessageTo(Control::dragLabel, NonClientLeftDown, CaptionHit, 9), 0);
    EXPECT_EQ(m.model.sendMessageTo(Control::mainWindow, NonClientLeftDown, 1, 9), 0);
    EXPECT_EQ(m.model.sendMessageTo(Control::mainWindow, 0x201, CaptionHit, 9), 0);
    EXPECT_EQ(m.native.calls, std::vector<std::string>{"drag 9"});
    EXPECT_EQ(m.model.windowHandleOf(Control::queryEdit), m.native.handleOf(Control::queryEdit));
    // Four messages and one handle lookup make five hand-offs.
    EXPECT_EQ(m.handOffs, 5);  // every operation goes through the window thread's hand-off
}

}  // namespace
}  // namespace sousuo
