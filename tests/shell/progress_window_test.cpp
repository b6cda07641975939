/*
 * Drives ProgressWindow over the fake platform and checks what the platform is told. The first
 * test opens a window with each of the shell's step sizes, advances it a set number of times,
 * checks the last position reported and that close hides it. The second test shows that the window
 * is placed by the shared flags as they are at each open, since it holds them by reference.
 */
#include "shell/progress_window.h"

#include "support/fake_platform.h"

#include <gtest/gtest.h>

namespace orvantix::shell {
namespace {

TEST(ProgressWindow, PositionsOfTheShellsOwnSteps) {
    struct Case {
        const char* name;
        float step;
        int advances;
        int last;
    };
    // Each step is what one advance adds; for example open reaches 100 after 10 advances, and
    // revert reaches 60 after 3.
    const Case cases[] = {
        {"open", progress_steps::kOpen, 10, 100},
        {"browse", progress_steps::kBrowse, 9, 100},  // nearest of 99.99999
        {"undo", progress_steps::kUndo, 6, 100},
        {"revert", progress_steps::kRevert, 3, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh platform and flags for each case, so positions from one case cannot be read in
        // another.
        testing::FakePlatform platform;
        InterfaceFlags flags;
        ProgressWindow window(platform, flags);
        window.open(c.step);
        for (int i = 0; i < c.advances; ++i) window.advance();
        EXPECT_EQ(platform.lastProgress(), c.last);
        window.close();
        EXPECT_FALSE(platform.progressOpen);
    }
}

TEST(ProgressWindow, CentredAtOriginalSize) {
    testing::FakePlatform platform;
    InterfaceFlags flags;
    ProgressWindow window(platform, flags);
    window.open(10.0f);
    // The flag changes after the window is built, and the second open follows it, so the placement
    // is decided at open and not at construction.
    flags.originalSize = true;
    window.open(10.0f);
    EXPECT_EQ(
        platform.progressPlacements,
        (std::vector<ProgressPlacement>{ProgressPlacement::StatusBar, ProgressPlacement::Centred}));
    // Across both opens only a single position, 0, reaches the platform.
    EXPECT_EQ(platform.progressPositions, std::vector<int>{0});
}

}  // namespace
}  // namespace orvantix::shell
