#include "placement/expanded_place.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/events.h"
#include "fake_window.h"
#include "placement/ini_file.h"
#include "row_name.h"
#include "temp_folder.h"

namespace sousuo {
namespace {

using testing::PrintTo;

using testing::FakeApp;
using testing::TempFolder;

const Text TopSection = "\xC4\xBF\xC2\xBC\xB6\xA5\xB1\xDF";   // 目录顶边
const Text TopKey = "\xCE\xBB\xD6\xC3\xB6\xA5\xB1\xDF";       // 位置顶边
const Text LeftSection = "\xC4\xBF\xC2\xBC\xD7\xF3\xB1\xDF";  // 目录左边
const Text LeftKey = "\xCE\xBB\xD6\xC3\xD7\xF3\xB1\xDF";      // 位置左边

struct Placement {
    const char* name;
    std::vector<Rect> workAreas;
    int stripLeft;
    int stripTop;
    int shownLeft;  // where the expanded window stands
    int shownTop;
};

const Rect Screen1280{0, 0, 1280, 1024};
const Rect RightOf1280{1280, 0, 1920, 1080};

const Placement Placements[] = {
    {"CentredOn1280x1024", {Screen1280}, 412, 495, 138, 457},
    {"CentredOn1366x768", {{0, 0, 1366, 768}}, 455, 367, 224, 201},
    {"NearTheLeftEdgeStays", {Screen1280}, 20, 100, 20, 100},
    {"PartlyLeftOfTheAreaIsNotMovedRight", {Screen1280}, -100, 100, -100, 100},
    // Scale 2 halves the screen: the window is larger than the area and keeps its corner in it.
    {"LargerThanTheArea", {{0, 0, 640, 512}}, 92, 239, 0, 0},
    {"BelowATopPanel", {{0, 27, 1280, 997}}, 412, 900, 138, 457},
    {"OnTheSecondMonitor", {Screen1280, RightOf1280}, 2500, 900, 2058, 513},
    // More of the strip lies on the right-hand monitor, where the expanded window fits.
    {"AcrossTwoMonitorsTheLargerShareCounts", {Screen1280, RightOf1280}, 1100, 500, 1100, 500},
    {"OffEveryArea", {Screen1280}, -3000, -3000, -3000, -3000},
    {"NoAreaKnown", {}, 412, 495, 412, 495},
};

class ExpandedPlace : public ::testing::TestWithParam<Placement> {};

TEST_P(ExpandedPlace, StaysWithinTheWorkAreaOfTheStripsMonitorAndComesBack) {
    const Placement& c = GetParam();
    FakeApp app;
    app.desktop.usableAreas = c.workAreas;
    app.window.set(Control::mainWindow, prop::left, std::int32_t{c.stripLeft});
    app.window.set(Control::mainWindow, prop::top, std::int32_t{c.stripTop});
    app.window.set(Control::mainWindow, prop::width, std::int32_t{ExpandedSize.width});
    app.window.set(Control::mainWindow, prop::height, std::int32_t{ExpandedSize.height});

    keepExpandedOnMonitor(app.context);
    const bool moved = c.shownLeft != c.stripLeft || c.shownTop != c.stripTop;
    const std::vector<std::string> moves =
        moved ? std::vector<std::string>{"write mainWindow.1=" + std::to_string(c.shownTop),
                                         "write mainWindow.0=" + std::to_string(c.shownLeft)}
              : std::vector<std::string>{};
    EXPECT_EQ(app.log.matching("write "), moves);

    // Again while expanded: already in place, nothing more is written.
    app.log.clear();
    keepExpandedOnMonitor(app.context);
    EXPECT_TRUE(app.log.matching("write ").empty());

    app.log.clear();
    returnToStripPlace(app.context);
    EXPECT_EQ(app.window.getInt(Control::mainWindow, prop::left), c.stripLeft);
    EXPECT_EQ(app.window.getInt(Control::mainWindow, prop::top), c.stripTop);
    EXPECT_EQ(app.log.matching("write ").size(), moved ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpandedPlace, ::testing::ValuesIn(Placements),
                         [](const auto& test) { return std::string(test.param.name); });

// The strip centred on a 1280 x 1024 screen, searched, dragged, reset and closed through the
// event table.
class ExpandedStrip : public ::testing::Test {
protected:
    ExpandedStrip() {
        app_.context.runDirectory = run_.path();
        app_.desktop.usableAreas = {Rect{0, 0, 1280, 1024}};
        app_.window.set(Control::queryEdit, prop::text, Text("abc"));
    }
    std::vector<std::string> writesFrom(std::size_t first) const {
        const auto writes = app_.log.matching("write ");
        return {writes.begin() + static_cast<std::ptrdiff_t>(first), writes.end()};
    }
    Point place() const {
        return {app_.window.getInt(Control::mainWindow, prop::left),
                app_.window.getInt(Control::mainWindow, prop::top)};
    }
    std::pair<Text, Text> saved() const {
        const std::string path = run_ / "peizhi.ini";
        return {readIniValue(path, LeftSection, LeftKey), readIniValue(path, TopSection, TopKey)};
    }

    TempFolder run_;
    FakeApp app_;
};

TEST_F(ExpandedStrip, TheMoveFollowsTheSizeWritesAndTheSavedPlaceIsTheStrips) {
    dispatchEvent(app_.context, Event::searchLeftDown);
    // Picture, width, height as ever; then the move, top first.
    EXPECT_EQ(writesFrom(1), (std::vector<std::string>{
                                 "write mainWindow.2=1142",
                                 "write mainWindow.3=567",
                                 "write mainWindow.1=457",
                                 "write mainWindow.0=138",
                             }));
    EXPECT_EQ(app_.desktop.navigations.size(), 1u);

    // Closed by the system while expanded: the strip's own place is saved.
    dispatchEvent(app_.context, Event::willBeDestroyed);
    EXPECT_EQ(saved(), (std::pair<Text, Text>{"412", "495"}));

    // Reset: width and height as ever, then back to the strip's place.
    app_.log.clear();
    dispatchEvent(app_.context, Event::resetLeftDown);
    EXPECT_EQ(writesFrom(1), (std::vector<std::string>{
                                 "write mainWindow.2=455",
                                 "write mainWindow.3=33",
                                 "write mainWindow.1=495",
                                 "write mainWindow.0=412",
                             }));
    EXPECT_EQ(place(), (Point{412, 495}));
}

TEST_F(ExpandedStrip, ADragWhileExpandedTakesTheStripsPlaceAlong) {
    dispatchEvent(app_.context, Event::searchLeftDown);
    ASSERT_EQ(place(), (Point{138, 457}));
    // The user drags the expanded window 100 left and 50 up.
    app_.window.set(Control::mainWindow, prop::left, std::int32_t{38});
    app_.window.set(Control::mainWindow, prop::top, std::int32_t{407});

    // A second search finds the window within the area and leaves it there.
    app_.log.clear();
    dispatchEvent(app_.context, Event::searchLeftDown);
    EXPECT_TRUE(app_.log.matching("write mainWindow.0").empty());
    EXPECT_TRUE(app_.log.matching("write mainWindow.1").empty());

    dispatchEvent(app_.context, Event::closeLeftDown);
    EXPECT_EQ(saved(), (std::pair<Text, Text>{"312", "445"}));
    app_.context.endInProgress = 0;
    dispatchEvent(app_.context, Event::resetLeftDown);
    EXPECT_EQ(place(), (Point{312, 445}));
}

// On a screen at twice the layout's pixels: the window's sizes are the layout's at that scale and
// its place stays in the screen's pixels, so the grown window is kept on the larger work area.
TEST_F(ExpandedStrip, AtAScaleTheSizesGrowWithItAndTheWindowStaysOnTheMonitor) {
    app_.desktop.scale = 2.0;
    app_.desktop.usableAreas = {Rect{0, 0, 2560, 2048}};
    dispatchEvent(app_.context, Event::created);
    EXPECT_EQ(writesFrom(0).front(), "write mainWindow.3=66");
    EXPECT_EQ(writesFrom(1).front(), "write mainWindow.2=910");
    app_.window.set(Control::mainWindow, prop::left, std::int32_t{1600});
    app_.window.set(Control::mainWindow, prop::top, std::int32_t{1000});

    app_.log.clear();
    dispatchEvent(app_.context, Event::searchLeftDown);
    EXPECT_EQ(writesFrom(1), (std::vector<std::string>{
                                 "write mainWindow.2=2284",
                                 "write mainWindow.3=1134",
                                 "write mainWindow.1=914",
                                 "write mainWindow.0=276",
                             }));

    app_.log.clear();
    dispatchEvent(app_.context, Event::resetLeftDown);
    EXPECT_EQ(writesFrom(1), (std::vector<std::string>{
                                 "write mainWindow.2=910",
                                 "write mainWindow.3=66",
                                 "write mainWindow.1=1000",
                                 "write mainWindow.0=1600",
                             }));
}

}  // namespace
}  // namespace sousuo
