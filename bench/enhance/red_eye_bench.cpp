// Red-eye correction on a picture that is red all over: the click grows the region over the
// whole picture, twice. The frontier flood beside the window-scanning transcription.
// Usage: bench_enhance_red_eye_bench [benchmark flags]

#include <benchmark/benchmark.h>

#include "enhance/red_eye/red_eye_correction.h"
#include "enhance/transcription/red_eye_correction.h"

namespace {

using namespace orvantix;
using namespace orvantix::enhance;

Image redAllOver(std::int32_t width, std::int32_t height) {
    Image picture = Image::allocate(width, height);
    for (std::size_t i = 0; i < picture.byteCount(); i += 3) {
        picture.data()[i] = 200;
        picture.data()[i + 1] = 30;
        picture.data()[i + 2] = 30;
    }
    return picture;
}

template <auto Correct>
void clickInTheMiddle(benchmark::State& state) {
    const Image original =
        redAllOver(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
    NullProgress progress;
    for (auto _ : state) {
        state.PauseTiming();
        Image picture = original.copy();
        state.ResumeTiming();
        Correct(picture, picture.width() / 2, picture.height() / 2, progress);
        benchmark::DoNotOptimize(picture.data());
    }
}

BENCHMARK_TEMPLATE(clickInTheMiddle, correctRedEye)
    ->Name("RedEye/flood/all_red")
    ->Args({2000, 1500})
    ->Args({400, 300})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_TEMPLATE(clickInTheMiddle, transcription::correctRedEye)
    ->Name("RedEye/plain/all_red")
    ->Args({2000, 1500})
    ->Args({400, 300})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
