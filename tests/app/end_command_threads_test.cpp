// The end that the worker asks for stops the handlers on the worker's own thread.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/events.h"
#include "fake_window.h"
#include "remote/version_check.h"
#include "temp_folder.h"

namespace sousuo {
namespace {

using testing::FakeApp;

TEST(EndFromTheWorker, StopsEveryHandlerBeforeTheWindowThreadTakesItOver) {
    FakeApp app;
    const testing::TempFolder temp;
    const std::string folder = temp.path();
    app.context.runDirectory = folder;
    app.context.userConfigDir = folder + "/config";

    // The marker is not served, so the forced update ends the program from the worker. The fake
    // desktop hands nothing over: whatever stops the handlers happened on the worker.
    std::thread worker([&] { checkVersion(app.context, app.context.fetcher); });
    worker.join();
    ASSERT_EQ(app.desktop.endCodes, std::vector<int>{0});

    // A close press and the system's close request were already waiting for the window thread.
    app.log.clear();
    dispatchEvent(app.context, Event::closeLeftDown);
    dispatchEvent(app.context, Event::willBeDestroyed);
    EXPECT_TRUE(app.log.entries().empty());
    EXPECT_EQ(app.desktop.endCodes, std::vector<int>{0});
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace sousuo
