// No C++ exception may leave an entry point: a C caller cannot catch it, and one crossing the
// C interface ends the program. Entry points whose work runs out of memory must report
// IFL_ERROR_MEMORY instead; here a child process runs them under a tight address-space limit.
#include "address_space.h"
#include "api/guarded.h"

#include <orvantix/ifl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace orvantix::imagelib {
namespace {

using test::addressSpaceInUse;

TEST(ExceptionBarrier, EveryKindOfExceptionBecomesAnErrorCodeWithItsReason) {
    struct Case {
        const char* name;
        std::function<int()> body;
        IflError code;
        const char* inMessage;
    };
    const Case cases[] = {
        {"out of memory", [] () -> int { throw std::bad_alloc(); }, IFL_ERROR_MEMORY, "memory"},
        {"standard exception", [] () -> int { throw std::runtime_error("the disk caught fire"); },
         IFL_ERROR_INTERNAL, "the disk caught fire"},
        {"anything else", [] () -> int { throw 42; }, IFL_ERROR_INTERNAL, "unexpected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearError();
        EXPECT_EQ(guarded(IFL_ERROR, c.body), IFL_ERROR);
        char message[256] = "";
        EXPECT_EQ(IFL_GetLastError(message, sizeof message), c.code);
        EXPECT_NE(std::string(message).find(c.inMessage), std::string::npos) << message;
    }
    EXPECT_EQ(guarded(IFL_ERROR, [] { return 7; }), 7);
}

// Runs `call` with room for only a few more megabytes and ends the process with the error
// code it returns.
[[noreturn]] void exitWithErrorUnderTightMemory(const std::function<int()>& call) {
    constexpr rlim_t kHeadroom = rlim_t{8} << 20;
    const rlim_t bound = addressSpaceInUse() + kHeadroom;
    const rlimit limit{bound, bound};
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(100);
    std::_Exit(call());
}

// A picture far larger than the headroom, allocated before the limit is set.
struct LargePicture {
    static constexpr int32_t kWidth = 4000;
    static constexpr int32_t kHeight = 3000;
    static constexpr int kPaddedRowBytes = kWidth * 3 + 1;  // rows a packed copy would remove
    std::vector<uint8_t> pixels = std::vector<uint8_t>(std::size_t{kPaddedRowBytes} * kHeight, 90);
    std::vector<uint8_t> resized = std::vector<uint8_t>(std::size_t{kWidth - 1} * (kHeight - 1) * 3);
};

// Writes through `write` to a scratch file that is removed afterwards; returns the writer's
// error code (IFL_OK when it wrote).
int writerError(const std::function<int(IflDest*)>& write) {
    char path[] = "/tmp/orvantix-barrier-XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0) return 102;
    close(descriptor);
    IflDest* dest = IFL_OpenFileDest(path, 1000, nullptr);
    if (dest == nullptr) return IFL_GetLastError(nullptr, 0);
    const int code = write(dest) == 0 ? IFL_OK : IFL_GetLastError(nullptr, 0);
    IFL_CloseDest(dest);
    unlink(path);
    return code;
}

// Runs `call` on a new LargePicture in a child process, under the tight limit, and expects
// it to end with `code`.
void expectCodeUnderTightMemory(const std::function<int(LargePicture&)>& call, int code) {
    EXPECT_EXIT(
        {
            LargePicture picture;
            // Starts the codec libraries while memory is still plentiful.
            writerError([&](IflDest* dest) {
                return IFL_WritePNG(dest, picture.pixels.data(), 8, 8, 24, 8, nullptr, 0, 2, 0,
                                    0, 0);
            });
            exitWithErrorUnderTightMemory([&] { return call(picture); });
        },
        ::testing::ExitedWithCode(code), "");
}

TEST(ExceptionBarrier, EntryPointsThatRunOutOfMemoryReportItAndTheProgramGoesOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        std::function<int(LargePicture&)> call;
    } cases[] = {
        {"PNG of a tall picture", [](LargePicture& p) {
             return writerError([&](IflDest* dest) {
                 // One pixel a row: the table of row pointers alone outgrows the headroom.
                 return IFL_WritePNG(dest, p.pixels.data(), 1, int32_t{p.kHeight} * 1000, 3,
                                     8, nullptr, 0, 2, 0, 0, 0);
             });
         }},
        {"resize in both directions", [](LargePicture& p) {
             // The pass between the two directions needs a picture of its own.
             return IFL_ResizeImage(p.pixels.data(), p.kWidth, p.kHeight, p.kPaddedRowBytes,
                                    p.resized.data(), p.kWidth - 1, p.kHeight - 1,
                                    (p.kWidth - 1) * 3, 3, IFL_RESIZE_BETTER, 0) == 0
                        ? IFL_OK
                        : IFL_GetLastError(nullptr, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectCodeUnderTightMemory(c.call, IFL_ERROR_MEMORY);
    }
}

// The writers of our own make no copy of the picture, padded rows or not: they write where
// there is no room for one.
TEST(ExceptionBarrier, WritersOfOurOwnNeedNoCopyOfThePicture) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        std::function<int(IflDest*, const LargePicture&)> write;
    } cases[] = {
        {"BMP", [](IflDest* d, const LargePicture& p) {
             return IFL_WriteBMP(d, p.pixels.data(), p.kWidth, p.kHeight, 24, p.kPaddedRowBytes,
                                 nullptr, 0, 0, 0);
         }},
        {"PCX", [](IflDest* d, const LargePicture& p) {
             return IFL_WritePCX(d, p.pixels.data(), p.kWidth, p.kHeight, 24, p.kPaddedRowBytes,
                                 nullptr, 0, 0);
         }},
        {"TGA", [](IflDest* d, const LargePicture& p) {
             return IFL_WriteTGA(d, p.pixels.data(), p.kWidth, p.kHeight, 24, p.kPaddedRowBytes,
                                 nullptr, 0, 0);
         }},
        {"WBMP", [](IflDest* d, const LargePicture& p) {
             return IFL_WriteWBMP(d, p.pixels.data(), p.kWidth, p.kHeight, p.kPaddedRowBytes, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectCodeUnderTightMemory(
            [&](LargePicture& p) {
                return writerError([&](IflDest* dest) { return c.write(dest, p); });
            },
            IFL_OK);
    }
}

}  // namespace
}  // namespace orvantix::imagelib
