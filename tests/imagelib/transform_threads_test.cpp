// The resize splits rows over threads; the bytes must not depend on how many, nor on how many
// the system lets start.
#include "transform/resample.h"

#include "support/thread_start_limit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using orvantix::imagelib::ImageView;
using orvantix::imagelib::MutableImageView;
using orvantix::imagelib::ResampleFilter;
using orvantix::imagelib::resample;

TEST(ResampleThreads, AnyNumberOfThreadsGivesTheSameBytes) {
    const int32_t width = 301, height = 211;
    std::vector<uint8_t> source(std::size_t(width) * height * 3);
    // A fixed seed makes the noise the same on every run, so a failure can be reproduced.
    uint32_t state = 12345;
    for (uint8_t& value : source) {
        state = state * 1664525u + 1013904223u;
        // Each step keeps the top 8 bits of the 32-bit state as one sample.
        value = uint8_t(state >> 24);
    }
    const ImageView input{source.data(), width, height, width * 3, 3};
    // Targets shrink both sides, enlarge both, keep the width of 301 or the height of 211, or
    // widen while shrinking the height.
    const int32_t sizes[][2] = {{97, 64}, {640, 480}, {301, 50}, {40, 211}, {600, 100}};
    for (ResampleFilter filter : {ResampleFilter::Fast, ResampleFilter::Lanczos3})
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::to_string(int(filter)) + ": " + std::to_string(size[0]) + " x " +
                         std::to_string(size[1]));
            std::vector<uint8_t> single(std::size_t(size[0]) * size[1] * 3);
            // One thread gives the reference bytes that the other thread counts are compared
            // against.
            ASSERT_TRUE(resample(input, {single.data(), size[0], size[1], size[0] * 3, 3}, filter, 1));
            // No count here splits every output height evenly: 211 is odd, 64 is not a multiple of
            // 3, and 7 divides none of the five heights.
            for (int threads : {2, 3, 7}) {
                std::vector<uint8_t> several(single.size());
                ASSERT_TRUE(resample(input, {several.data(), size[0], size[1], size[0] * 3, 3},
                                     filter, threads));
                EXPECT_EQ(several, single) << threads << " threads";
            }
        }
}

// Seven bands asked for, and the system lets none, one or two helper threads start: the bands
// left over run on the calling thread, with the same bytes and without ending the program.
TEST(ResampleThreads, BandsWhoseThreadCannotStartRunOnTheCallingThread) {
    // The threadsafe style starts each child as a fresh run of the test binary, so the limit
    // applied inside the child stays there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int32_t width = 300, height = 200, newWidth = 170, newHeight = 350;
    std::vector<uint8_t> source(std::size_t(width) * height * 3);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 7919 % 251);
    const ImageView input{source.data(), width, height, width * 3, 3};
    std::vector<uint8_t> expected(std::size_t(newWidth) * newHeight * 3);
    // Computed before any limit is set, in this process and again in each child, as the bytes
    // every limited run must match.
    ASSERT_TRUE(resample(input, {expected.data(), newWidth, newHeight, newWidth * 3, 3},
                         ResampleFilter::Lanczos3, 1));
    for (int startable : {0, 1, 2}) {
        // For a non-root user only the zero case runs.
        if (startable > 0 && geteuid() != 0) continue;  // see limitThreadStarts
        SCOPED_TRACE(std::to_string(startable) + " threads can start");
        // Exit code 2 means the limit could not be set, and 1 means resample failed or the bytes
        // differ; only 0 passes, and std::_Exit ends the child without running exit handlers or
        // destructors.
        EXPECT_EXIT(
            {
                if (!orvantix::test::limitThreadStarts(startable)) std::_Exit(2);
                std::vector<uint8_t> resized(expected.size());
                const bool ok = resample(input, {resized.data(), newWidth, newHeight, newWidth * 3, 3},
                                         ResampleFilter::Lanczos3, 7);
                std::_Exit(ok && resized == expected ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
