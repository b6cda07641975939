// Operations that run out of memory say so and write nothing; none of them ends the program.
#include "support/cli_support.h"

#include <gtest/gtest.h>

#include <fstream>

namespace orvantix::test {
namespace {

// A 3000 x 2000 picture: plain conversion fits in 150 MB of address space, auto noise
// reduction (a float copy and its weights) and manual noise reduction (about 90 bytes a pixel)
// do not.
TEST(CliShortOfMemory, OperationsThatRunOutOfMemorySaySoAndWriteNothing) {
    ScratchFolder folder("orvantix-cli-short-memory");
    {
        std::ofstream picture(folder / "big.ppm", std::ios::binary);
        picture << "P6\n3000 2000\n255\n";
        std::string row(3000 * 3, '\0');
        for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<char>((i * 7) % 251);
        for (int y = 0; y < 2000; ++y) picture.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    const struct {
        const char* operation;
        const char* message;
    } cases[] = {
        {"", nullptr},
        {"--auto-noise", "not enough memory"},
        {"--manual-noise=40", "manual noise reduction: it needs about 90 bytes per pixel, 515 MB"},
        {"--red-eye=10,10 --manual-noise=0", "not enough memory for manual noise"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.operation);
        std::filesystem::remove(folder / "out.ppm");
        const std::string command = "cd " + shellQuote(folder.path().string()) +
                                    " && ulimit -v 150000 && " +
                                    shellQuote(std::string(ORVANTIX_BIN_DIR) + "/orvantix-cli") +
                                    " convert big.ppm out.ppm " + row.operation + " 2>&1";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[4096];
        std::size_t count;
        while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
        const int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << output;
        if (row.message == nullptr) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << output;
            EXPECT_TRUE(std::filesystem::exists(folder / "out.ppm"));
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 1) << output;
        EXPECT_NE(output.find(row.message), std::string::npos) << output;
        EXPECT_FALSE(std::filesystem::exists(folder / "out.ppm"));
    }
}

}  // namespace
}  // namespace orvantix::test
