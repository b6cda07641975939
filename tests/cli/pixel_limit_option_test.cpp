// --pixel-limit N sets the largest picture orvantix-cli opens, for every command, before the
// environment variable ORVANTIX_PIXEL_LIMIT and the library's own default.
#include "support/cli_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace orvantix::test {
namespace {

TEST(CliPixelLimit, TheOptionSetsTheLargestPictureOpened) {
    ScratchFolder folder("orvantix-cli-pixel-limit");
    {
        std::ofstream picture(folder / "small.ppm", std::ios::binary);
        picture << "P6\n37 23\n255\n" << std::string(37 * 23 * 3, '\x40');
    }
    const struct {
        const char* arguments;
        int status;
        const char* output;
    } cases[] = {
        {"info small.ppm --pixel-limit 850", 1,
         "small.ppm: the picture is 37 x 23 pixels, too large: at most 850 pixels can be opened"},
        // It wins over the environment variable, which alone would refuse the picture.
        {"info --pixel-limit 851 small.ppm", 0, "22 37x23"},
        {"info small.ppm", 1, "at most 10 pixels can be opened (ORVANTIX_PIXEL_LIMIT)"},
        {"convert small.ppm out.bmp --pixel-limit 100", 1, "at most 100 pixels"},
        {"--help", 0, "--pixel-limit N"},
        {"info small.ppm --pixel-limit 0", 2, "--pixel-limit takes a positive number"},
        {"info small.ppm --pixel-limit", 2, "--pixel-limit takes a positive number"},
        {"info small.ppm --pixel-limit 12k", 2, "--pixel-limit takes a positive number"},
    };
    setenv("ORVANTIX_PIXEL_LIMIT", "10", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = runCli(c.arguments, folder.path());
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
    }
    unsetenv("ORVANTIX_PIXEL_LIMIT");
    EXPECT_FALSE(std::filesystem::exists(folder / "out.bmp"));
}

}  // namespace
}  // namespace orvantix::test
