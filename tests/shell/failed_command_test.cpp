// A picture command that fails leaves the picture, the history and the flags as they were.
#include "support/application_fixture.h"

namespace orvantix::shell::testing {
namespace {

using namespace command;

class FailedCommandTest : public ApplicationTest {};

// Auto noise reduction needs a float copy of the picture (12 bytes a pixel, 72 MB here, which
// malloc always maps afresh); with room for the frame's copy of the picture but not for that,
// it runs out of memory.
TEST_F(FailedCommandTest, CommandThatRunsOutOfMemoryLeavesNoTrace) {
    openThroughDialog(addPicture("big.ppm", 3000, 2000));
    ASSERT_FALSE(app->picture().empty());
    const Image before = app->picture().copy();
    const std::string statusBefore = platform.statusTexts[1];
    const std::string undoBefore = app->toolbarTooltip(kUndo);
    // Ends the process: 0 when all is as before and the user was told, else which part failed.
    const auto runShortOfMemory = [&]() -> int {
        if (!limitAddressSpaceGrowth(rlim_t{30} << 20)) return 100;
        app->command(kAutoNoiseReduction);
        if (platform.messages.empty() ||
            platform.messages.back().text.find("not enough memory") == std::string::npos)
            return 1;
        if (!(app->picture() == before)) return 2;
        if (app->history().position() != 1 || app->toolbarTooltip(kUndo) != undoBefore) return 3;
        if (app->flags().pictureModified || platform.statusTexts[1] != statusBefore) return 4;
        return 0;
    };
    EXPECT_EXIT(std::_Exit(runShortOfMemory()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvantix::shell::testing
