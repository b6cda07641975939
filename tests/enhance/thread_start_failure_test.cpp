// A system out of processes refuses new threads. The kernels split over threads must then do
// the work on the threads that did start (or the calling one) with the same bytes, and never
// end the program. A child process runs each kernel under a process limit.
#include "enhance/balance/auto_balance.h"
#include "enhance/histogram/histogram.h"
#include "enhance/noise/auto_noise_reduction.h"
#include "enhance/noise/manual_noise_session.h"
#include "support/noise_test_pictures.h"
#include "support/thread_start_limit.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <functional>
#include <string>

namespace orvantix::enhance {
namespace {

// Runs a kernel on a copy of the picture and gives its result as bytes.
using Kernel = std::function<std::string(const Image& original)>;

template <typename Correction>
Kernel correcting(Correction correct) {
    return [correct](const Image& original) {
        Image picture = original.copy();
        NullProgress progress;
        correct(picture, progress);
        return std::string(reinterpret_cast<const char*>(picture.data()), picture.byteCount());
    };
}

const struct {
    const char* name;
    Kernel run;
} kKernels[] = {
    // A wavefront over the rows, then a row-band stretch.
    {"auto noise reduction", correcting([](Image& p, ProgressSink& s) { autoNoiseReduction(p, s); })},
    // Threads taking runs of rows from a shared counter, each with its own tally.
    {"auto balance", correcting([](Image& p, ProgressSink& s) { autoBalance(p, s); })},
    // Row bands with progress reported from the calling thread.
    {"manual noise reduction", correcting([](Image& p, ProgressSink& s) { runManualNoiseReduction(p, {60}, s); })},
    {"distribution counts",
     [](const Image& original) {
         const DistributionCounts counts = countDistributions(original);
         return std::string(reinterpret_cast<const char*>(&counts), sizeof counts);
     }},
};

TEST(ThreadStartFailure, KernelsGiveTheSameBytesWhenThreadsCannotStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Tall enough for a band per core everywhere.
    const Image original = testing::randomNoisePicture(96, 700, 11);
    for (const auto& kernel : kKernels) {
        const std::string expected = kernel.run(original);
        for (int startable : {0, 1}) {
            if (startable > 0 && geteuid() != 0) continue;  // see limitThreadStarts
            SCOPED_TRACE(std::string(kernel.name) + ", " + std::to_string(startable) + " more threads can start");
            EXPECT_EXIT(
                {
                    if (!orvantix::test::limitThreadStarts(startable)) std::_Exit(2);
                    std::_Exit(kernel.run(original) == expected ? 0 : 1);
                },
                ::testing::ExitedWithCode(0), "");
        }
    }
}

}  // namespace
}  // namespace orvantix::enhance
