/*
 * Tests ControlTable, whose find returns a plain pointer or null and whose controlOf maps an entry
 * back to its control. Also tests parentOffset, which asks for a parent's place only for a control
 * held inside another.
 */
#include "app/control_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "app/parent_offset.h"

namespace sousuo {
namespace {

struct Widget {
    int id = 0;
};

TEST(ControlTable, FindsEntriesAsPlainPointersAndControlsByTheirEntry) {
    Widget edit{1};
    Widget group{2};
    ControlTable<Widget*> handles;
    handles[Control::queryEdit] = &edit;
    handles[Control::toolbarGroup] = &group;
    EXPECT_EQ(handles.find(Control::queryEdit), &edit);
    // A control whose entry was never written finds as nullptr.
    EXPECT_EQ(handles.find(Control::searchButton), nullptr);
    EXPECT_EQ(handles.controlOf(&group), Control::toolbarGroup);
    Widget stranger;
    EXPECT_EQ(handles.controlOf(&stranger), std::nullopt);

    // With owning entries, find still returns a plain pointer, so ->id reads the held Widget.
    ControlTable<std::unique_ptr<Widget>> owned;
    owned[Control::searchButton] = std::make_unique<Widget>(Widget{3});
    ASSERT_NE(owned.find(Control::searchButton), nullptr);
    EXPECT_EQ(owned.find(Control::searchButton)->id, 3);
    EXPECT_EQ(owned.find(Control::closeButton), nullptr);

    // clear empties both directions: find and controlOf both forget the cleared entries.
    handles.clear();
    EXPECT_EQ(handles.find(Control::queryEdit), nullptr);
    EXPECT_EQ(handles.controlOf(&edit), std::nullopt);
}

TEST(ParentOffset, IsTheParentsPlaceNowOrNothingForTheWindowsOwnChildren) {
    int asked = 0;
    const auto placeOf = [&asked](Control control) {
        ++asked;
        return control == Control::toolbarGroup ? Point{7, -3} : Point{};
    };
    // asked stays at 1. The callback runs once for searchButton, whose place is taken from
    // toolbarGroup, and not at all for bannerLabel or toolbarGroup.
    EXPECT_EQ(parentOffset(Control::searchButton, placeOf), (Point{7, -3}));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(parentOffset(Control::bannerLabel, placeOf), Point{});
    EXPECT_EQ(parentOffset(Control::toolbarGroup, placeOf), Point{});
    EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace sousuo
