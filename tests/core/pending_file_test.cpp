#include "core/pending_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sousuo {
namespace {

struct FakeHandle {
    int id = 0;
    explicit operator bool() const { return id != 0; }
};

std::vector<std::string> removed;

void remember(const std::string& path) { removed.push_back(path); }

class PendingFileTest : public ::testing::Test {
protected:
    void SetUp() override { removed.clear(); }
};

TEST_F(PendingFileTest, TakenNameMovesOnAndTheFileGoesWithTheGuard) {
    std::vector<std::string> tried;
    std::string made;
    {
        PendingFile<std::string> pending(remember);
        const FakeHandle file = pending.createBeside(
            "/x/peizhi.ini", 42, [&](const std::string& name) -> std::optional<FakeHandle> {
                tried.push_back(name);
                if (tried.size() == 1) return std::nullopt;  // another save has that name
                return FakeHandle{7};
            });
        EXPECT_EQ(file.id, 7);
        made = pending.path();
        EXPECT_TRUE(removed.empty());
    }
    ASSERT_EQ(tried.size(), 2u);
    for (const std::string& name : tried) EXPECT_EQ(name.rfind("/x/peizhi.ini.tmp42.", 0), 0u);
    EXPECT_NE(tried[0], tried[1]);
    EXPECT_EQ(made, tried[1]);
    EXPECT_EQ(removed, std::vector<std::string>{made});
}

TEST_F(PendingFileTest, ReleasedOrNeverMadeFileIsNotRemoved) {
    {
        PendingFile<std::string> pending(remember);
        pending.createBeside("t", 1,
                             [](const std::string&) { return std::optional(FakeHandle{1}); });
        pending.release();
    }
    {
        PendingFile<std::string> pending(remember);
        const FakeHandle file = pending.createBeside(
            "t", 1, [](const std::string&) { return std::optional(FakeHandle{}); });
        EXPECT_FALSE(file);
        EXPECT_TRUE(pending.path().empty());
    }
    EXPECT_TRUE(removed.empty());
}

TEST_F(PendingFileTest, GivesUpWhenEveryNameIsTaken) {
    int attempts = 0;
    PendingFile<std::wstring> pending([](const std::wstring&) { ADD_FAILURE(); });
    const FakeHandle file =
        pending.createBeside(L"t", 1, [&](const std::wstring&) -> std::optional<FakeHandle> {
            ++attempts;
            return std::nullopt;
        });
    EXPECT_FALSE(file);
    EXPECT_EQ(attempts, 100);
}

}  // namespace
}  // namespace sousuo
