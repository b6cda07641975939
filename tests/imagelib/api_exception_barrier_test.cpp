// No C++ exception may leave an entry point: a C caller cannot catch it, and one crossing the
// C interface ends the program. Entry points whose work runs out of memory must report
// IFL_ERROR_MEMORY instead; here a child process runs them under a tight address-space limit.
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

// The address space this process uses now, in bytes.
rlim_t addressSpaceInUse() {
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm != nullptr) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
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
    static constexpr int kPaddedRowBytes = kWidth * 3 + 1;  // padded rows need a packed copy
    std::vector<uint8_t> pixels = std::vector<uint8_t>(std::size_t{kPaddedRowBytes} * kHeight, 90);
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

TEST(ExceptionBarrier, EntryPointsThatRunOutOfMemoryReportItAndTheProgramGoesOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        std::function<int(const LargePicture&)> call;
    } cases[] = {
        {"PCX from padded rows", [](const LargePicture& p) {
             return writerError([&](IflDest* dest) {
                 return IFL_WritePCX(dest, p.pixels.data(), p.kWidth, p.kHeight, 24,
                                     p.kPaddedRowBytes, nullptr, 0, 0);
             });
         }},
        {"PNG of a tall picture", [](const LargePicture& p) {
             return writerError([&](IflDest* dest) {
                 // One pixel a row: the table of row pointers alone outgrows the headroom.
                 return IFL_WritePNG(dest, p.pixels.data(), 1, int32_t{p.kHeight} * 1000, 3,
                                     8, nullptr, 0, 2, 0, 0, 0);
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                const LargePicture picture;
                // Starts the codec libraries while memory is still plentiful.
                writerError([&](IflDest* dest) {
                    return IFL_WritePCX(dest, picture.pixels.data(), 8, 8, 24, 24, nullptr, 0, 0);
                });
                exitWithErrorUnderTightMemory([&] { return c.call(picture); });
            },
            ::testing::ExitedWithCode(IFL_ERROR_MEMORY), "");
    }
}

}  // namespace
}  // namespace orvantix::imagelib
