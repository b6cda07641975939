/*
 * Checks the static command table against the main menus and the toolbar layout. Each non-zero
 * menu item must match exactly one table row, the forty toolbar slots must use the button strip's
 * images in order and name commands that have a button rule, and a few sample rows must keep their
 * texts, keys and rules.
 */
#include "shell/command_ids.h"
#include "shell/command_table.h"
#include "shell/toolbar_layout.h"

#include <gtest/gtest.h>

#include <set>

namespace orvantix::shell {
namespace {

TEST(CommandTable, EveryMenuItemIsInTheTableOnceAndEveryCommandInOneMenu) {
    std::multiset<int> inMenus;
    for (const MenuInfo& menu : mainMenus())
        for (int item : menu.items)
            if (item != 0) inMenus.insert(item);
    // Equal sizes, together with each row's number counting exactly once below, mean the menus
    // hold no item that is missing from the table.
    EXPECT_EQ(inMenus.size(), commandTable().size());
    for (const CommandInfo& info : commandTable()) {
        SCOPED_TRACE(info.number);
        EXPECT_EQ(inMenus.count(info.number), 1u);
    }
}

TEST(CommandTable, ToolbarHasFortySlotsWhoseButtonsAllHaveRules) {
    const auto slots = toolbarSlots();
    ASSERT_EQ(slots.size(), 40u);
    int buttons = 0;
    int lastImage = 0;
    for (const ToolbarSlot& slot : slots) {
        // A zero command is an empty slot; it takes no image from the strip, so the image count
        // continues across it.
        if (slot.command == 0) continue;
        ++buttons;
        SCOPED_TRACE(slot.command);
        EXPECT_EQ(slot.image, lastImage + 1);  // the strip's cells are used in order
        lastImage = slot.image;
        const CommandInfo* info = findCommand(slot.command);
        ASSERT_NE(info, nullptr);
        EXPECT_NE(info->buttonRule, ButtonRule::None);
    }
    // Only 28 of the 40 slots hold buttons.
    EXPECT_EQ(buttons, 28);
    EXPECT_EQ(slots[30].command, command::kCrop);
    EXPECT_EQ(slots[39].command, command::kRotateSelection);
}

TEST(CommandTable, TextsKeysAndRulesOfSampleCommands) {
    const CommandInfo* open = findCommand(command::kOpen);
    ASSERT_NE(open, nullptr);
    EXPECT_STREQ(open->menuText, "&Open...");
    EXPECT_STREQ(open->shortcutLabel, "Alt+O");
    EXPECT_EQ(open->accelerators, std::vector<std::string>{"Ctrl+O"});
    const CommandInfo* about = findCommand(command::kAbout);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->accelerators, (std::vector<std::string>{"Alt+/", "Alt+?"}));
    EXPECT_STREQ(findCommand(command::kPrevious)->menuText, "   P&revious");
    EXPECT_EQ(findCommand(command::kCrop)->greyRule, GreyRule::BothCropFlags);
    EXPECT_EQ(findCommand(command::kClose)->buttonRule, ButtonRule::None);
    // A number with no row, kPreviousKey included, gives null rather than a row.
    EXPECT_EQ(findCommand(command::kPreviousKey), nullptr);
    EXPECT_EQ(findCommand(30002), nullptr);
}

}  // namespace
}  // namespace orvantix::shell
