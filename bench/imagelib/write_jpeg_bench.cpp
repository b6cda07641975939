// Writing the 18-megapixel photo as JPEG quality 95 from memory, beside cjpeg doing the same
// from the PPM file, in one run (bench/scripts/write_jpeg_vs_cjpeg.sh).
#include "write_bench_photo.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orvantix::bench;

// Loaded once, on the first call, and shared by later calls, so reading the photo never falls
// inside a timed loop.
const Photo& photo() {
    static const Photo loaded = readPhotoWithLibrary();
    return loaded;
}

void writeJpeg95FromMemory(benchmark::State& state) {
    const Photo& p = photo();
    if (p.pixels == nullptr) {
        state.SkipWithError("cannot read the photo; set ORVANTIX_BENCH_PHOTO");
        return;
    }
    for (auto _ : state) {
        // A fresh destination each iteration, discarded into /dev/null, so no disk write is timed.
        IflDest* dest = IFL_OpenFileDest("/dev/null", 1000, nullptr);
        // 24 bits per pixel with a stride of width * 3 bytes, i.e. packed rows without padding: a
        // 6000-pixel-wide photo gives 18000-byte rows.
        const int written = IFL_WriteJPG(dest, p.pixels, p.width, p.height, 24, p.width * 3, 95, 0, 0);
        // The destination is closed before the result is checked, so it is closed even when the
        // write fails.
        if (IFL_CloseDest(dest) != 0 || written != 0)
            state.SkipWithError("the JPEG writer failed");
    }
    state.counters["megapixels"] = double(p.width) * p.height / 1e6;
}

void cjpegQuality95(benchmark::State& state) {
    // cjpeg is timed with its process start and its read of the file.
    const std::string command = "cjpeg -quality 95 '" + photoPath() + "' > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cjpeg failed");
}

BENCHMARK(writeJpeg95FromMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(cjpegQuality95)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
