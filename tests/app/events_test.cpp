// The events that the query field and the command line raise, through the event table.

#include "app/events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_window.h"

namespace sousuo {
namespace {

using testing::FakeApp;
using testing::TestSearchPrefix;

// Enter searches under any modifier. Every other code, including 10, Tab, 108, 0, the negated
// Enter code and Enter plus 256, neither navigates nor logs. So the whole key code is compared,
// not just its low byte.
TEST(QueryEvents, OnlyEnterSearchesWhateverTheModifiers) {
    const struct {
        int code;
        int modifiers;
        bool searches;
    } keys[] = {
        {EnterKeyCode, 0, true},
        {EnterKeyCode, ShiftModifier, true},
        {EnterKeyCode, ControlModifier, true},
        {EnterKeyCode, AltModifier, true},
        {10, 0, false},
        {TabKeyCode, 0, false},
        {'A', 0, false},
        {108, 0, false},
        {0, 0, false},
        {-EnterKeyCode, 0, false},
        {EnterKeyCode + 256, 0, false},
    };
    for (const auto& key : keys) {
        FakeApp app;
        // The field holds text so that a search has a query to navigate with. The log is cleared
        // so only the event's own actions count.
        app.window.set(Control::queryEdit, prop::text, Text("abc"));
        app.log.clear();
        EventArgs args;
        args.keyCode = key.code;
        args.modifiers = key.modifiers;
        dispatchEvent(app.context, Event::queryKeyDown, args);
        EXPECT_EQ(app.desktop.navigations.size(), key.searches ? 1u : 0u)
            << "key " << key.code << " modifiers " << key.modifiers;
        if (!key.searches) {
            EXPECT_TRUE(app.log.entries().empty()) << "key " << key.code;
        }
    }
}

TEST(QueryEvents, ASearchAskedForPutsItsTextIntoTheFieldThenSearches) {
    FakeApp app;
    EventArgs args;
    args.text = "abc";
    dispatchEvent(app.context, Event::searchAsked, args);
    const std::vector<std::string> actions = app.log.actions();
    ASSERT_FALSE(actions.empty());
    // The asked text is written into the query field first. The navigation then follows, with each
    // byte of abc percent-encoded as %61%62%63 after the prefix.
    EXPECT_EQ(actions.front(), "write queryEdit.8=abc");
    EXPECT_EQ(app.desktop.navigations, (std::vector<Text>{Text(TestSearchPrefix) + "%61%62%63"}));
}

TEST(QueryEvents, EverySignOfASearchPreparesTheBrowserAndTheFirstAlsoWarmsUp) {
    FakeApp app;
    int warmUps = 0;
    app.context.startWarmUp = [&] { ++warmUps; };
    // Three searchComing events each log prepare-browser, while startWarmUp runs only for the
    // first one.
    for (int sign = 0; sign < 3; ++sign) dispatchEvent(app.context, Event::searchComing);
    EXPECT_EQ(app.log.actions(), std::vector<std::string>(3, "prepare-browser"));
    EXPECT_EQ(warmUps, 1);
}

}  // namespace
}  // namespace sousuo
