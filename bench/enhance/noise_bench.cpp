// Noise reduction on real photographs, fast paths beside the plain transcriptions. "CPU" is the
// processor time of the whole process (all threads).
// Usage: bench_enhance_noise_bench [benchmark flags] picture.ppm...  (binary PPM, maxval 255;
// bench/scripts/noise_bench.sh makes them).

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "enhance/noise/auto_noise_reduction.h"
#include "enhance/noise/manual_noise_session.h"
#include "enhance/transcription/auto_noise_reduction.h"
#include "support/ppm_file.h"

namespace {

using namespace orvantix;
using namespace orvantix::enhance;

// The copy is made with timing paused, so every iteration filters an untouched picture and only
// autoNoiseReduction itself is measured; the three variants below follow the same pattern.
void autoNoise(benchmark::State& state, const Image* original) {
    NullProgress progress;
    for (auto _ : state) {
        state.PauseTiming();
        Image picture = original->copy();
        state.ResumeTiming();
        autoNoiseReduction(picture, progress);
        benchmark::DoNotOptimize(picture.data());
    }
}

// One row at a time with the AVX2 pixel loop: the yardstick for the two-row loop.
void autoNoiseRows(benchmark::State& state, const Image* original) {
    NullProgress progress;
    for (auto _ : state) {
        state.PauseTiming();
        Image picture = original->copy();
        state.ResumeTiming();
        // VectorPath::Avx2 is passed explicitly, so this figure is for that path alone; compare it
        // with AutoNoise/fast, which calls autoNoiseReduction without naming a path.
        autoNoiseReductionOn(VectorPath::Avx2, picture, progress);
        benchmark::DoNotOptimize(picture.data());
    }
}

// The generic pixel loop, what processors without AVX2 run: GCC vectors on SSE2.
void autoNoiseGeneric(benchmark::State& state, const Image* original) {
    NullProgress progress;
    for (auto _ : state) {
        state.PauseTiming();
        Image picture = original->copy();
        state.ResumeTiming();
        autoNoiseReductionOn(VectorPath::Generic, picture, progress);
        benchmark::DoNotOptimize(picture.data());
    }
}

// The transcription is registered with Iterations(1) in main, so its figure is a single run, not
// an average over many.
void autoNoiseReference(benchmark::State& state, const Image* original) {
    NullProgress progress;
    for (auto _ : state) {
        state.PauseTiming();
        Image picture = original->copy();
        state.ResumeTiming();
        transcription::autoNoiseReduction(picture, progress);
        benchmark::DoNotOptimize(picture.data());
    }
}

// Opening the dialog: the float image, its backup and the ring sums.
void manualPrecompute(benchmark::State& state, const Image* original) {
    NullProgress progress;
    for (auto _ : state) {
        state.PauseTiming();
        Image picture = original->copy();
        state.ResumeTiming();
        // The session's construction and its precompute both fall inside the timed region, so the
        // figure is the whole cost of opening the dialog on a fresh copy.
        ManualNoiseSession session(picture);
        session.precompute(progress);
        benchmark::DoNotOptimize(picture.data());
    }
}

// One slider release after the precomputation: filter, stretch, write into the picture.
void manualSliderChange(benchmark::State& state, const Image* original) {
    NullProgress progress;
    // Setup runs once, outside the loop: one copy and one precompute. After that, every iteration
    // only releases the slider on the same session and picture.
    Image picture = original->copy();
    ManualNoiseSession session(picture);
    session.precompute(progress);
    int position = 0;
    for (auto _ : state) {
        // Position starts at 0 and then flips 80, 30, 80, 30, and so on, so no two consecutive
        // releases ask for the same value.
        position = position == 80 ? 30 : 80;
        session.releaseSlider(position, progress);
        benchmark::DoNotOptimize(picture.data());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Initialize removes the flags it recognises from argv and lowers argc, so the loop below sees
    // only the picture paths.
    benchmark::Initialize(&argc, argv);
    // Each Image sits behind a unique_ptr so its address stays fixed while the vector grows. The
    // registered benchmarks keep only the raw pointer, which must outlive RunSpecifiedBenchmarks.
    std::vector<std::unique_ptr<Image>> pictures;
    for (int i = 1; i < argc; ++i) {
        pictures.push_back(std::make_unique<Image>(orvantix::test::readPpm(argv[i])));
        const Image* picture = pictures.back().get();
        const std::string size = std::to_string(picture->width()) + "x" + std::to_string(picture->height());
        // The size, for example 5640x3172, goes into each name so benchmarks of several photos
        // stay apart. MinTime(2.0) keeps each one measuring for at least two seconds.
        benchmark::RegisterBenchmark(("AutoNoise/fast/" + size).c_str(), autoNoise, picture)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->MinTime(2.0);
        benchmark::RegisterBenchmark(("AutoNoise/rows_avx2/" + size).c_str(), autoNoiseRows, picture)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->MinTime(2.0);
        benchmark::RegisterBenchmark(("AutoNoise/generic/" + size).c_str(), autoNoiseGeneric, picture)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->MinTime(2.0);
        benchmark::RegisterBenchmark(("AutoNoise/plain/" + size).c_str(), autoNoiseReference, picture)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark(("ManualNoise/precompute/" + size).c_str(), manualPrecompute, picture)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->MinTime(2.0);
        benchmark::RegisterBenchmark(("ManualNoise/slider_change/" + size).c_str(), manualSliderChange, picture)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->MinTime(2.0);
    }
    // This is checked after the loop: with no paths nothing was registered, and the program exits
    // with status 2 instead of running an empty set.
    if (pictures.empty()) {
        std::cerr << "usage: " << argv[0] << " [benchmark flags] picture.ppm...\n";
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
