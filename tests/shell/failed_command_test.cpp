// A picture command that fails leaves the picture, the history and the flags as they were.
#include "application_fixture.h"

#include <sys/resource.h>
#include <unistd.h>

#include <malloc.h>

#include <cstdio>

namespace orvantix::shell::testing {
namespace {

using namespace command;

// The address space this process uses now, in bytes.
rlim_t addressSpaceInUse() {
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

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
        malloc_trim(0);
        const rlim_t bound = addressSpaceInUse() + (rlim_t{30} << 20);
        const rlimit limit{bound, bound};
        if (setrlimit(RLIMIT_AS, &limit) != 0) return 100;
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
