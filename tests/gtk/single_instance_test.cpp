// The names and time stamps that make a later start reach the running strip of its own display.

#include "gtk/single_instance.h"

#include <gtest/gtest.h>

#include "gtk/summon.h"

namespace sousuo::gtk {
namespace {

TEST(ApplicationId, EachDisplayHasAValidNameOfItsOwn) {
    struct Case {
        const char* display;
        const char* id;
    };
    const Case cases[] = {
        {":0", "org.example.strip.x11__0"},
        {":0.1", "org.example.strip.x11__0_1"},
        {":99", "org.example.strip.x11__99"},
        {"localhost:10.0", "org.example.strip.x11_localhost_10_0"},
        {"", "org.example.strip.x11_"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(applicationIdFor("org.example.strip", c.display), c.id) << c.display;
    }
    EXPECT_NE(applicationIdFor("org.example.strip", ":0"),
              applicationIdFor("org.example.strip", ":1"));
    // A base that is no valid name gives none, and the strip runs alone.
    EXPECT_EQ(applicationIdFor("no dots", ":0"), "");
}

TEST(StartupIdTime, ReadsTheLaunchersTimeStampOrNone) {
    struct Case {
        const char* id;
        guint32 time;
    };
    const Case cases[] = {
        {"gnome-shell-1234-host-sousuo-0_TIME98765", 98765},
        {"launcher_TIME4294967295", 4294967295u},
        {"launcher_TIME4294967296", 0},  // beyond an X time stamp
        {"launcher_TIME", 0},
        {"launcher_TIME-5", 0},
        {"no-time-here", 0},
        {"", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(startupIdTime(c.id), c.time) << (c.id ? c.id : "(null)");
    }
}

}  // namespace
}  // namespace sousuo::gtk
