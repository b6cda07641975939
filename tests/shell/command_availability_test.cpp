// Which commands can be used in which state: one rule per command, read from the state, which
// the menu item, the toolbar button and the keys all follow.
#include "support/application_fixture.h"

#include <functional>
#include <set>

namespace orvantix::shell::testing {
namespace {

using namespace command;

class CommandAvailabilityTest : public ApplicationTest {
protected:
    std::set<int> available() {
        std::set<int> result;
        for (const CommandRow& row : commandRows())
            if (app->commandAvailable(row.number)) result.insert(row.number);
        return result;
    }
};

const std::set<int> kWithoutPicture = {kOpen, kSettings, kExit, kBatchProcessing, kHelpTopics, kAbout};

std::set<int> withPicture(std::initializer_list<int> more) {
    std::set<int> result = kWithoutPicture;
    result.insert({kPrevious, kNext, kClose, kSaveAs, kPrint, kCopy, kSelect, kRotateLeft,
                   kRotateRight, kFitToWindow, kOriginalSize, kAutoBalance, kManualBalance,
                   kAutoNoiseReduction, kManualNoiseReduction, kBlackAndWhite, kResize,
                   kRedEyeCorrection, kPrint3x5, kPrint4x6, kPrintCustomSize});
    result.insert(more);
    return result;
}

TEST_F(CommandAvailabilityTest, EachStateMakesExactlyItsCommandsAvailable) {
    // In the folder: small.ppm (fits the window), then wide.ppm (larger than the window).
    const std::string small = addPicture("a_small.ppm", 320, 240);
    const std::string wide = addPicture("b_wide.ppm", 3000, 2000);
    const struct {
        const char* name;
        std::function<void()> enter;
        std::set<int> expected;
    } cases[] = {
        {"no picture", [] {}, kWithoutPicture},
        // Smaller than the view: the glass has nothing to enlarge, before any paint too.
        {"a small picture, first of its folder", [&] { openThroughDialog(small); },
         withPicture({kLast})},
        {"a large picture, last of its folder", [&] { openThroughDialog(wide); },
         withPicture({kFirst, kMagnifyingGlass})},
        {"the large picture at original size",
         [&] {
             openThroughDialog(wide);
             app->command(kOriginalSize);
         },
         withPicture({kFirst})},
        // Both compare commands follow the edit, in the menu as on the toolbar.
        {"edited",
         [&] {
             openThroughDialog(small);
             app->command(kAutoBalance);
         },
         withPicture({kLast, kUndo, kRevert, kViewOriginalImage, kViewModifiedImage})},
        // Back at the picture as opened there is nothing to compare.
        {"edited, then undone",
         [&] {
             openThroughDialog(small);
             app->command(kAutoBalance);
             app->command(kUndo);
         },
         withPicture({kLast, kRedo})},
        {"a selection",
         [&] {
             openThroughDialog(small);
             app->command(kSelect);
         },
         withPicture({kLast, kCrop, kLeaveMouseTool})},
        {"a print frame",
         [&] {
             openThroughDialog(wide);
             app->command(kPrint4x6);
         },
         withPicture({kFirst, kMagnifyingGlass, kCrop, kRotateSelection, kLeaveMouseTool})},
        {"the red-eye pick armed",
         [&] {
             openThroughDialog(small);
             app->command(kRedEyeCorrection);
         },
         withPicture({kLast, kLeaveMouseTool})},
        {"closed again",
         [&] {
             openThroughDialog(small);
             app->command(kAutoBalance);
             platform.answers.push_back(MessageAnswer::No);
             app->command(kClose);
         },
         kWithoutPicture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        c.enter();
        EXPECT_EQ(available(), c.expected);
        // What the user sees agrees: every menu item and every button shows the same rule.
        app->menuAboutToOpen();
        for (const CommandRow& row : commandRows()) {
            SCOPED_TRACE(row.number);
            EXPECT_EQ(platform.menuEnabled.at(row.number), c.expected.contains(row.number));
            if (const ToolbarButton* button = platform.button(row.number)) {
                EXPECT_EQ(button->enabled, c.expected.contains(row.number));
            }
        }
    }
}

// Escape leaves the red-eye pick, which recorded nothing, and takes the selection or frame away.
TEST_F(CommandAvailabilityTest, EscapeLeavesThePickAndTheSelection) {
    openThroughDialog(addPicture("a.ppm", 64, 48));
    const Image before = app->picture().copy();
    app->command(kRedEyeCorrection);
    ASSERT_TRUE(app->flags().redEyePick);
    app->command(kLeaveMouseTool);
    EXPECT_FALSE(app->flags().redEyePick);
    EXPECT_FALSE(app->flags().pictureModified);
    EXPECT_EQ(app->history().position(), 1);
    EXPECT_TRUE(app->picture() == before);
    EXPECT_EQ(platform.viewCursor, CursorShape::Arrow);

    for (const int placing : {kSelect, kPrint3x5}) {
        SCOPED_TRACE(placing);
        app->command(placing);
        ASSERT_TRUE(app->commandAvailable(kCrop));
        app->command(kLeaveMouseTool);
        EXPECT_FALSE(app->commandAvailable(kCrop));
        EXPECT_FALSE(app->commandAvailable(kLeaveMouseTool));
        EXPECT_TRUE(platform.overlay.empty());
        EXPECT_EQ(platform.statusTexts[2], " ");
    }
}

}  // namespace
}  // namespace orvantix::shell::testing
