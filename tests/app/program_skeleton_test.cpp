// The program's life on a toolkit that writes what it is asked to do to stderr. The skeleton ends
// the process, so each case runs in a death test and reads the order back from stderr.

#include "app/program_skeleton.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "core/window_thread.h"
#include "fake_native_window.h"
#include "fake_window.h"

namespace sousuo {
namespace {

void say(const char* step) {
    std::fputs(step, stderr);
    std::fputs(", ", stderr);
}

class ToyToolkit : public ProgramToolkit {
public:
    bool windowCanBeMade = true;
    std::function<void()> loop;

    NativeWindow* createWindow(EventSink) override {
        say("create");
        if (windowCanBeMade) window = std::make_unique<testing::FakeNativeWindow>();
        return window.get();
    }
    void showWindow() override { say("show"); }
    void runLoop() override {
        say("loop");
        loop();
    }
    void destroyWindow() override {
        say(window ? "destroy" : "nothing to destroy");
        window.reset();
        say(context->texts.lastStatusText.empty() ? "texts released" : "texts kept");
    }
    void showErrorBox(const std::string& text, std::string_view title) override {
        const bool named = text.find(MainWindowLoadFailed) != std::string::npos;
        say(title == FatalErrorTitle && named ? "error box naming the failure" : "other box");
    }

    std::unique_ptr<testing::FakeNativeWindow> window;
    const AppContext* context = nullptr;
};

class ProgramSkeletonTest : public ::testing::Test {
protected:
    ProgramSkeletonTest() {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        toolkit.context = &skeleton.context();
    }

    // Runs the program in this (child) process with a start-up worker that only says so.
    [[noreturn]] void runProgram(std::function<void()> loop = [] {}) {
        startWindowThread([] {});
        toolkit.loop = [this, loop] {
            skeleton.context().texts.lastStatusText = "status";
            loop();
        };
        skeleton.context().startStartupWorker = [] { say("worker"); };
        skeleton.run({.addresses = {testing::TestContentBase, testing::TestSearchPrefix, {}},
                      .userConfigDir = {},
                      .warmUp = warmUp});
    }

    std::function<void()> warmUp;
    testing::EventLog log;
    ToyToolkit toolkit;
    testing::FakeDesktop desktop{log};
    testing::FakeFetcher fetcher{log};
    ProgramSkeleton skeleton{toolkit, desktop, fetcher};
};

TEST_F(ProgramSkeletonTest, StartsHiddenShowsRunsTheLoopAndEndsWithZero) {
    // The created event (the worker's start) comes before the window is shown.
    EXPECT_EXIT(runProgram(), ::testing::ExitedWithCode(0),
                "^create, worker, show, loop, destroy, texts released, $");
}

// What the parent sees of an exit code: a POSIX wait status keeps its low eight bits, a Windows
// process its whole 32-bit code.
#ifdef _WIN32
constexpr int SeenOf0x102 = 0x102;
constexpr int SeenOfFatal = -1;
#else
constexpr int SeenOf0x102 = 2;
constexpr int SeenOfFatal = 255;
#endif

TEST_F(ProgramSkeletonTest, EndsWithTheCodeAsThePlatformReportsIt) {
    EXPECT_EXIT(runProgram([this] { skeleton.finish(0x102); }),
                ::testing::ExitedWithCode(SeenOf0x102), "loop, destroy, texts released, $");
}

TEST_F(ProgramSkeletonTest, TheFirstSignOfASearchWarmsUpOnceAndTheEndWaitsForIt) {
    warmUp = [] { say("warm-up"); };
    EXPECT_EXIT(runProgram([this] {
                    dispatchEvent(skeleton.context(), Event::searchComing);
                    dispatchEvent(skeleton.context(), Event::searchComing);
                }),
                ::testing::ExitedWithCode(0), "loop, warm-up, destroy, texts released, $");
}

TEST_F(ProgramSkeletonTest, WindowThatCannotBeMadeIsAFatalError) {
    toolkit.windowCanBeMade = false;
    EXPECT_EXIT(runProgram(), ::testing::ExitedWithCode(SeenOfFatal),
                "^create, error box naming the failure, nothing to destroy, texts released, $");
}

TEST_F(ProgramSkeletonTest, FatalErrorShowsItsBoxAndKeepsTheTexts) {
    EXPECT_EXIT(runProgram([this] { skeleton.reportFatalError(MainWindowLoadFailed); }),
                ::testing::ExitedWithCode(SeenOfFatal),
                "loop, error box naming the failure, destroy, texts kept, $");
}

}  // namespace
}  // namespace sousuo
