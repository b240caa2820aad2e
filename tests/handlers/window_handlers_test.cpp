/*
 * Tests the window handlers against fakes that share one log of every property write, message, tip
 * and end command, in order. The drag and reset cases compare that log exactly. The close cases
 * use a real temporary run folder, so the saved position lands in an ini file, and a desktop that
 * raises the context's end counter when asked to end.
 */
#include "handlers/window_handlers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/events.h"
#include "core/charset.h"
#include "fake_window.h"
#include "placement/ini_file.h"
#include "placement/position_file.h"
#include "temp_folder.h"

namespace sousuo {
namespace {

using testing::EventLog;
using testing::FakeApp;
using testing::FakeDesktop;
using testing::FakeFetcher;
using testing::FakePictureDownloads;
using testing::FakeWindow;
using testing::TempFolder;

TEST(WindowHandlers, DragSendsTheCaptionPressToTheWindowAndNothingElse) {
    FakeApp app;
    startWindowDrag(app.context);
    // The whole log must equal this one entry, so any further write, message or tip from the drag
    // fails the test.
    EXPECT_EQ(app.log.entries(), std::vector<std::string>{"message mainWindow 161 2 0"});
}

TEST(WindowHandlers, ResetEmptiesTheQueryTipsTheButtonThenSetsWidthAndHeight) {
    FakeApp app;
    app.window.setHandle(Control::resetButton, 777);
    app.window.set(Control::queryEdit, prop::text, Text("abc"));
    app.window.set(Control::mainWindow, prop::width, std::int32_t{ExpandedSize.width});
    app.window.set(Control::mainWindow, prop::height, std::int32_t{ExpandedSize.height});
    // A nonempty encoded query is set so that the check after the reset shows the reset leaves it
    // unchanged.
    app.context.texts.encodedQuery = "%61%62%63";
    const std::string tip = "tip 777 " + fromUtf8("返回等待状态");

    resetToWaiting(app.context);
    // The order is checked: the query is emptied, then the balloon tip window is created on this
    // first reset, then the tool goes on the button's handle 777, then the width is written before
    // the height.
    EXPECT_EQ(app.log.actions(), (std::vector<std::string>{
                                     "write queryEdit.8=",
                                     "tip-window balloon=1",
                                     tip,
                                     "write mainWindow.2=455",
                                     "write mainWindow.3=33",
                                 }));
    EXPECT_EQ(app.context.texts.encodedQuery, "%61%62%63");

    // Already collapsed: the same writes again, and one more tool on the same tip window.
    app.log.clear();
    resetToWaiting(app.context);
    EXPECT_EQ(app.log.actions(), (std::vector<std::string>{
                                     "write queryEdit.8=",
                                     tip,
                                     "write mainWindow.2=455",
                                     "write mainWindow.3=33",
                                 }));
    EXPECT_EQ(app.desktop.tipToolCount, 2);
}

// A desktop whose end command stops events reaching handlers, as the program's does.
class EndingDesktop : public FakeDesktop {
public:
    // Holds a reference to the fixture's pointer, not the context itself. The context is built
    // after the desktop, and its address is stored only when the fixture's constructor body runs.
    EndingDesktop(EventLog& log, AppContext*& context) : FakeDesktop(log), context_(context) {}
    void endProgram(int exitCode) override {
        // Raised before the fake records the end. A willBeDestroyed event dispatched afterwards
        // then sees an end in progress and does not save a second time.
        context_->endInProgress.fetch_add(1);
        FakeDesktop::endProgram(exitCode);
    }

private:
    AppContext*& context_;
};

class CloseAndDestroy : public ::testing::Test {
protected:
    CloseAndDestroy() {
        self_ = &context_;
        context_.runDirectory = run_.path();
        context_.userConfigDir = run_ / "config";
        window_.set(Control::mainWindow, prop::left, std::int32_t{340});
        window_.set(Control::mainWindow, prop::top, std::int32_t{120});
    }
    Text storedTop() const { return readIniValue(run_ / "peizhi.ini", TopSection, TopKey); }
    // Counts saves as logged reads of mainWindow.1, one per save as the close test expects.
    std::size_t saves() const { return log_.matching("read mainWindow.1").size(); }

    TempFolder run_;
    EventLog log_;
    FakeWindow window_{log_};
    AppContext* self_ = nullptr;
    EndingDesktop desktop_{log_, self_};
    FakeFetcher fetcher_{log_};
    FakePictureDownloads pictures_{fetcher_, window_};
    // Declared last because it is built from the four members above it. self_ comes before the
    // desktop so the desktop can bind to it.
    AppContext context_{window_, desktop_, fetcher_, pictures_};
};

TEST_F(CloseAndDestroy, CloseButtonSavesOnceThenEndsWithZero) {
    dispatchEvent(context_, Event::closeLeftDown);
    EXPECT_EQ(storedTop(), "120");
    EXPECT_EQ(desktop_.endCodes, std::vector<int>{0});
    EXPECT_EQ(log_.entries().back(), "end 0");

    // The window goes away after the end command began: no second save.
    window_.set(Control::mainWindow, prop::top, std::int32_t{999});
    dispatchEvent(context_, Event::willBeDestroyed);
    EXPECT_EQ(storedTop(), "120");
    EXPECT_EQ(saves(), 1u);
}

TEST_F(CloseAndDestroy, ClosingByTheSystemSavesThroughTheWillBeDestroyedEvent) {
    dispatchEvent(context_, Event::willBeDestroyed);
    EXPECT_EQ(storedTop(), "120");
    EXPECT_TRUE(desktop_.endCodes.empty());
}

TEST_F(CloseAndDestroy, CloseStillEndsWhenTheFileCannotBeWritten) {
    // A directory at the ini path makes the save's write fail. The test checks that ending still
    // happens with code 0 and that the directory is left in place.
    std::filesystem::create_directory(run_ / "peizhi.ini");  // something that is no file
    dispatchEvent(context_, Event::closeLeftDown);
    EXPECT_EQ(desktop_.endCodes, std::vector<int>{0});
    EXPECT_TRUE(std::filesystem::is_directory(run_ / "peizhi.ini"));
}

}  // namespace
}  // namespace sousuo
