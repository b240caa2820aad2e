/*
 * Tests the program's start and end through a FakeApp, whose log records window writes and whose
 * desktop records navigations and end codes. It covers the created event's writes and worker
 * start, the guard that silences every handler once the end has begun, and new-window requests. It
 * also covers the clamping helpers, the order kept by runEndSequence, and the fatal error text.
 */
#include "app/end_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/events.h"
#include "fake_window.h"

namespace sousuo {
namespace {

using testing::FakeApp;

// Writes are logged as control.property=value. Property 3 is written before property 2, and the
// worker starts only after every write, as the last log entry.
TEST(CreatedEvent, WritesHeightBeforeWidthThenStartsTheWorker) {
    FakeApp app;
    bool workerStarted = false;
    app.context.startStartupWorker = [&] {
        app.log.add("worker");
        workerStarted = true;
    };
    dispatchEvent(app.context, Event::created);
    const auto writes = app.log.matching("write ");
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[0], "write mainWindow.3=33");
    EXPECT_EQ(writes[1], "write mainWindow.2=455");
    EXPECT_TRUE(workerStarted);
    EXPECT_EQ(app.log.entries().back(), "worker");
}

TEST(Events, NoHandlerRunsOnceTheEndHasBegun) {
    FakeApp app;
    // With endInProgress at 1, every event, including an Enter key and a status text, leaves no
    // log entry and stores no status text.
    app.context.endInProgress = 1;
    app.context.startStartupWorker = [&] { app.log.add("worker"); };
    for (Event event :
         {Event::created, Event::willBeDestroyed, Event::closeLeftDown, Event::dragLeftDown,
          Event::resetLeftDown, Event::searchLeftDown, Event::bannerLeftDown,
          Event::browserNavigateComplete, Event::browserNewWindow}) {
        dispatchEvent(app.context, event);
    }
    EventArgs enter;
    enter.keyCode = 13;
    dispatchEvent(app.context, Event::queryKeyDown, enter);
    EventArgs status;
    status.text = "http://x/";
    dispatchEvent(app.context, Event::browserStatusText, status);
    EXPECT_TRUE(app.log.entries().empty());
    EXPECT_TRUE(app.context.texts.lastStatusText.empty());
}

// The Windows control names no address with some requests: the empty text keeps the status
// text's way. A request that does not say the user made it is a script's.
TEST(Events, ANewWindowRequestCarriesItsAddressAndItsMakerToTheHandler) {
    FakeApp app;
    EventArgs request;
    request.text = "https://a.test/focused";
    request.byUser = true;
    // The request without text still navigates, to the empty address. The third, with byUser left
    // unset, counts as a script's and adds no navigation, so two entries remain.
    dispatchEvent(app.context, Event::browserNewWindow, request);
    EventArgs unnamed;
    unnamed.byUser = true;
    dispatchEvent(app.context, Event::browserNewWindow, unnamed);
    dispatchEvent(app.context, Event::browserNewWindow);
    EXPECT_EQ(app.desktop.navigations, (std::vector<Text>{"https://a.test/focused", ""}));
}

TEST(Clamping, PositionsSizesAndDisplayModes) {
    struct Case {
        std::int32_t (*clamp)(std::int32_t);
        std::int32_t in, out;
    };
    // Worked cases: clampSize caps 40000 at 32627 and raises -5 to 0. clampPosition caps 40000 and
    // -40000 at 32627 and -32627, and keeps -15. clampDisplayMode keeps 1 and turns 7 into 2 and
    // -1 into 0.
    const Case cases[] = {
        {clampSize, 40000, 32627},       {clampSize, -5, 0},
        {clampSize, 567, 567},           {clampPosition, 40000, 32627},
        {clampPosition, -40000, -32627}, {clampPosition, -15, -15},
        {clampDisplayMode, 7, 2},        {clampDisplayMode, -1, 0},
        {clampDisplayMode, 1, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.clamp(c.in), c.out) << c.in;
}

TEST(EndSequence, RaisesTheEndFirstAndReleasesTheTextsUnlessFatal) {
    const struct {
        EndReason reason;
        bool textsReleased;
    } rows[] = {{EndReason::normal, true}, {EndReason::fatalError, false}};
    for (const auto& row : rows) {
        FakeApp app;
        app.context.texts.encodedQuery = "%61";
        app.context.texts.lastStatusText = "http://a/";
        app.context.texts.setBannerLink("https://b/");
        std::vector<std::string> order;
        // The callback records endInProgress and the status text at the moment it runs.
        // endInProgress is already 1 in both rows. On a normal end the status text is already
        // empty, so the texts are released before the callback. A fatal end keeps the status text,
        // query and banner link.
        runEndSequence(app.context, row.reason, [&] {
            order.push_back("destroy " + std::to_string(app.context.endInProgress) + " " +
                            app.context.texts.lastStatusText);
        });
        const std::string left = row.textsReleased ? "" : "http://a/";
        EXPECT_EQ(order, std::vector<std::string>{"destroy 1 " + left});
        EXPECT_EQ(app.context.texts.encodedQuery.empty(), row.textsReleased);
        EXPECT_EQ(app.context.texts.bannerLink().empty(), row.textsReleased);
    }
}

TEST(FatalError, TextHoldsCodeAndMessageOnlyWhenGiven) {
    // The header and a blank line always come first. A code of 0 adds no code line, and an empty
    // message adds no message line. A code line is followed by a blank line before the message
    // line, which ends in CRLF.
    EXPECT_EQ(fatalErrorText(0, ""), "运行时出错!\r\n\r\n");
    EXPECT_EQ(fatalErrorText(0, "载入启动窗口失败"),
              "运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n");
    EXPECT_EQ(fatalErrorText(-7, "x"), "运行时出错!\r\n\r\n错误代码：-7\r\n\r\n错误信息：x\r\n");
}

}  // namespace
}  // namespace sousuo
