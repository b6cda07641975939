// Balance, grey and sepia kernels and one Manual Balance slider release on real photographs,
// side by side with a plain memcpy of the same picture (the memory-bandwidth floor) and with
// the one-pixel-at-a-time transcriptions.
//
//   bench_enhance_balance_kernels --photo=big.ppm --photo=small.ppm [benchmark flags]
//
// "Time" is wall-clock time, "CPU" the processor time of all threads together.
// Photos are binary 8-bit PPM files (bench/scripts/balance_photos.sh makes them).
#include "document/image.h"
#include "document/progress.h"
#include "enhance/balance/auto_balance.h"
#include "enhance/balance/manual_balance.h"
#include "enhance/balance/manual_balance_session.h"
#include "enhance/grey_sepia/grey_sepia.h"
#include "enhance/histogram/histogram.h"
#include "enhance/transcription/auto_balance.h"
#include "enhance/transcription/grey_sepia.h"
#include "support/ppm_file.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using orvantix::Image;
using orvantix::NullProgress;
using orvantix::ProgressSink;
namespace enhance = orvantix::enhance;

std::string sizeName(const Image& picture) {
    return std::to_string(picture.width()) + "x" + std::to_string(picture.height());
}

// Every iteration starts from the untouched photo; the restoring copy is not timed.
void inPlaceKernel(benchmark::State& state, const Image& photo, void (*kernel)(Image&, ProgressSink&)) {
    Image picture = photo.copy();
    NullProgress progress;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(picture.data(), photo.data(), photo.byteCount());
        state.ResumeTiming();
        kernel(picture, progress);
        benchmark::DoNotOptimize(picture.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(photo.byteCount()));
}

void memcpyFloor(benchmark::State& state, const Image& photo) {
    Image copy = photo.copy();
    for (auto _ : state) {
        std::memcpy(copy.data(), photo.data(), photo.byteCount());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(photo.byteCount()));
}

// One slider release in the dialog, as ManualBalanceSession does it: the working picture rebuilt
// from the base and analysed again. The sliders before the last non-zero one are only tracked;
// that one is released, at its value and one below in turn, so that every release recomputes.
void sliderRelease(benchmark::State& state, const Image& photo, enhance::BalanceSliders sliders) {
    using enhance::BalanceSlider;
    const std::pair<BalanceSlider, int> positions[] = {{BalanceSlider::Brightness, sliders.brightness},
                                                       {BalanceSlider::Saturation, sliders.saturation},
                                                       {BalanceSlider::Contrast, sliders.contrast},
                                                       {BalanceSlider::DarkArea, sliders.darkArea}};
    Image working = photo.copy();
    enhance::ManualBalanceSession session(working);
    BalanceSlider released = BalanceSlider::Brightness;
    int value = 0;
    for (const auto& [slider, position] : positions) {
        if (position == 0) continue;
        if (value != 0) session.track(released, value);
        released = slider;
        value = position;
    }
    NullProgress progress;
    bool lower = false;
    for (auto _ : state) {
        session.release(released, lower ? value - 1 : value, progress);
        lower = !lower;
        benchmark::DoNotOptimize(session.analysis());
    }
}

void registerPhoto(const Image& photo) {
    const std::string size = sizeName(photo);
    const auto add = [&](const std::string& name, auto function) {
        return benchmark::RegisterBenchmark((name + "/" + size).c_str(), function)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            // On a shared machine the fastest repetition is the one least disturbed by others.
            ->ComputeStatistics(
                "min", [](const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); });
    };
    add("memcpy_floor", [&photo](benchmark::State& s) { memcpyFloor(s, photo); });
    add("auto_balance", [&photo](benchmark::State& s) { inPlaceKernel(s, photo, enhance::autoBalance); });
    add("grey", [&photo](benchmark::State& s) { inPlaceKernel(s, photo, enhance::convertToGrey); });
    add("sepia", [&photo](benchmark::State& s) { inPlaceKernel(s, photo, enhance::convertToSepia); });
    add("auto_balance_reference", [&photo](benchmark::State& s) {
        inPlaceKernel(s, photo, enhance::transcription::autoBalance);
    })->Iterations(3);
    add("grey_reference", [&photo](benchmark::State& s) {
        inPlaceKernel(s, photo, enhance::transcription::convertToGrey);
    })->Iterations(3);
    add("histogram_analysis", [&photo](benchmark::State& s) {
        for (auto _ : s) benchmark::DoNotOptimize(enhance::analyseHistogram(photo));
    });
    add("release_brightness", [&photo](benchmark::State& s) { sliderRelease(s, photo, {20, 0, 0, 0}); });
    add("release_contrast", [&photo](benchmark::State& s) { sliderRelease(s, photo, {0, 0, 30, 0}); });
    add("release_dark_area", [&photo](benchmark::State& s) { sliderRelease(s, photo, {0, 0, 0, 40}); });
    add("release_contrast_dark_area", [&photo](benchmark::State& s) { sliderRelease(s, photo, {0, 0, 30, 40}); });
    add("release_saturation", [&photo](benchmark::State& s) { sliderRelease(s, photo, {0, 30, 0, 0}); });
    // Factor 1.5: half the channel sums land on a half, so every step searches in full.
    add("release_saturation_25", [&photo](benchmark::State& s) { sliderRelease(s, photo, {0, 25, 0, 0}); });
    add("release_all_four", [&photo](benchmark::State& s) { sliderRelease(s, photo, {-10, 25, 15, 60}); });
    add("adjust_histogram_bw", [&photo](benchmark::State& s) {
        inPlaceKernel(s, photo, [](Image& picture, ProgressSink& progress) {
            enhance::adjustHistogram(picture, enhance::Distribution::Brightness, progress);
        });
    });
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> remaining;
    std::vector<Image> photos;
    photos.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--photo=", 0) == 0)
            photos.push_back(orvantix::test::readPpm(argument.substr(8)));
        else
            remaining.push_back(argv[i]);
    }
    if (photos.empty()) {
        std::cerr << "usage: " << argv[0] << " --photo=picture.ppm [--photo=...] [benchmark flags]\n";
        return 2;
    }
    for (const Image& photo : photos) registerPhoto(photo);
    int remainingCount = static_cast<int>(remaining.size());
    benchmark::Initialize(&remainingCount, remaining.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
