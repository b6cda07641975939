// A good file that is too large for what a decoding library may use is reported as too large,
// never as damaged: MagickCore's pixel cache refusing a picture is IFL_ERROR_TOO_LARGE with
// the picture's size, and the file reads once the cache may hold it.
#include "magick_limits.h"
#include "read_support.h"

#include <orvantix/ifl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace orvantix::imagelib {
namespace {

namespace fs = std::filesystem;
using readtest::readThroughLibrary;

TEST(ReadResourceMessages, APictureMagickCoreCannotHoldIsTooLargeNotDamaged) {
    const readtest::TempFolder folder;
    const readtest::Picture picture = readtest::blockPattern(200, 100);
    const struct {
        const char* name;
        std::function<int(IflDest*)> write;
    } cases[] = {
        {"BMP", [&](IflDest* d) {
             return IFL_WriteBMP(d, picture.rgb.data(), 200, 100, 24, 600, nullptr, 0, 0, 0);
         }},
        {"PCX", [&](IflDest* d) {
             return IFL_WritePCX(d, picture.rgb.data(), 200, 100, 24, 600, nullptr, 0, 0);
         }},
        {"TGA", [&](IflDest* d) {
             return IFL_WriteTGA(d, picture.rgb.data(), 200, 100, 24, 600, nullptr, 0, 0);
         }},
        {"PSD", [&](IflDest* d) {
             return IFL_WritePSD(d, picture.rgb.data(), 200, 100, 24, 600, nullptr, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / c.name;
        IflDest* dest = IFL_OpenFileDest(path.c_str(), 1000, nullptr);
        ASSERT_NE(dest, nullptr);
        ASSERT_EQ(c.write(dest), 0);
        ASSERT_EQ(IFL_CloseDest(dest), 0);
        // Read once in full, which also starts MagickCore so that its limits can be lowered.
        ASSERT_TRUE(readThroughLibrary(path).ok);
        {
            const test::TinyPixelCache cache;
            testing::internal::CaptureStderr();
            const readtest::ReadOutcome read = readThroughLibrary(path);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            EXPECT_FALSE(read.ok);
            EXPECT_EQ(read.error, IFL_ERROR_TOO_LARGE) << read.message;
            EXPECT_NE(read.message.find("the picture is 200 x 100 pixels, too large for "
                                        "ImageMagick, which reads " +
                                        std::string(c.name) + " files here"),
                      std::string::npos)
                << read.message;
            EXPECT_EQ(read.message.find("damaged"), std::string::npos) << read.message;
        }
        EXPECT_TRUE(readThroughLibrary(path).ok);
    }
}

}  // namespace
}  // namespace orvantix::imagelib
