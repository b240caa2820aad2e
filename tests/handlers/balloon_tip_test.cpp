/*
 * Tests attachBalloonTip against the fake app, whose log records each tip-window creation and each
 * added tool. The shared tip window is made on the first call with a nonzero handle, and its
 * balloon style comes from that call alone. If making it fails, it is made again on a later call.
 * Every call that has a tip window adds one tool and returns 1.
 */
#include "handlers/balloon_tip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_window.h"

namespace sousuo {
namespace {

using testing::FakeApp;

TEST(BalloonTip, HandleZeroDoesNothingAndALaterCallCreatesWithItsOwnStyle) {
    FakeApp app;
    EXPECT_EQ(attachBalloonTip(app.context, 0, "a", 1, 0), 0);
    EXPECT_TRUE(app.log.entries().empty());
    EXPECT_FALSE(app.context.tipWindowCreated);

    // The log shows the handle in decimal, so 0x101 appears as 257. Balloon 0 gives a plain window
    // here because the handle-0 call before it created nothing.
    EXPECT_EQ(attachBalloonTip(app.context, 0x101, "b", 0, 0), 1);
    EXPECT_EQ(app.log.entries(), (std::vector<std::string>{"tip-window balloon=0", "tip 257 b"}));
    EXPECT_TRUE(app.context.tipWindowCreated);
    EXPECT_EQ(app.desktop.tipWindowBalloon, false);
}

TEST(BalloonTip, TheWindowIsCreatedOnceWithItsStyleFixedAndEveryCallAddsATool) {
    FakeApp app;
    EXPECT_EQ(attachBalloonTip(app.context, 0x101, "one", 1, 0), 1);
    EXPECT_EQ(attachBalloonTip(app.context, 0x102, "two", 0, 1), 1);  // balloon 0 comes too late
    EXPECT_EQ(attachBalloonTip(app.context, 0x101, "one", 1, 2), 1);  // 2 is not true
    // Only the call whose last argument is exactly 1 logs "centred". The third call adds a tool
    // for handle 257 again instead of skipping it, which is why the count below is 3.
    EXPECT_EQ(app.log.entries(), (std::vector<std::string>{
                                     "tip-window balloon=1",
                                     "tip 257 one",
                                     "tip 258 two centred",
                                     "tip 257 one",
                                 }));
    EXPECT_EQ(app.desktop.tipWindowBalloon, true);
    EXPECT_EQ(app.desktop.tipToolCount, 3);
}

TEST(BalloonTip, FlagsCountOnlyWhenExactlyOne) {
    FakeApp app;
    EXPECT_EQ(attachBalloonTip(app.context, 0x101, "x", -1, 0), 1);
    EXPECT_EQ(app.log.entries().front(), "tip-window balloon=0");
}

TEST(BalloonTip, AFailedCreationAddsNoToolAndIsTriedAgain) {
    FakeApp app;
    app.desktop.tipWindowCreationFails = true;
    EXPECT_EQ(attachBalloonTip(app.context, 0x101, "x", 1, 0), 0);
    EXPECT_FALSE(app.context.tipWindowCreated);
    EXPECT_EQ(app.desktop.tipToolCount, 0);

    app.desktop.tipWindowCreationFails = false;
    EXPECT_EQ(attachBalloonTip(app.context, 0x101, "x", 1, 0), 1);
    EXPECT_EQ(app.log.entries(), (std::vector<std::string>{
                                     "tip-window balloon=1 failed",
                                     "tip-window balloon=1",
                                     "tip 257 x",
                                 }));
    EXPECT_EQ(app.desktop.tipToolCount, 1);
}

}  // namespace
}  // namespace sousuo
