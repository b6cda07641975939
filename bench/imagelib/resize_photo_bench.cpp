// Better-quality and fast resize of the 18-megapixel photo to fit 1200 x 900 (1200 x 675),
// beside GraphicsMagick and vipsthumbnail doing the same, in one run: the kernel alone from
// memory, and read + resize + write as whole commands compare (bench/scripts/resize_vs_gm_vips.sh).
#include "write_bench_photo.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace orvantix::bench;

const Photo& photo() {
    static const Photo loaded = readPhotoWithLibrary();
    return loaded;
}

// The size the editor's "fit to 1200 x 900" gives (and gm's -resize 1200x900).
void fitTo1200x900(int32_t width, int32_t height, int32_t& newWidth, int32_t& newHeight) {
    if (4 * int64_t(height) > 3 * int64_t(width)) {
        newHeight = 900;
        newWidth = int32_t(std::lround(double(width) * 900 / height));
    } else {
        newWidth = 1200;
        newHeight = int32_t(std::lround(double(height) * 1200 / width));
    }
}

void resizeKernel(benchmark::State& state, int method) {
    const Photo& p = photo();
    if (p.pixels == nullptr) {
        state.SkipWithError("cannot read the photo; set ORVANTIX_BENCH_PHOTO");
        return;
    }
    int32_t width = 0, height = 0;
    fitTo1200x900(p.width, p.height, width, height);
    std::vector<uint8_t> target(std::size_t(width) * height * 3);
    for (auto _ : state)
        if (IFL_ResizeImage(p.pixels, p.width, p.height, p.width * 3, target.data(), width,
                            height, width * 3, 3, method, 0) != 0)
            state.SkipWithError("resize failed");
}

void resizeKernelBetter(benchmark::State& state) { resizeKernel(state, IFL_RESIZE_BETTER); }
void resizeKernelFast(benchmark::State& state) { resizeKernel(state, IFL_RESIZE_FAST); }

// What the batch engine does for one file: read, resize, write a PPM.
void readResizeWrite(benchmark::State& state, Photo (*read)(), const char* output) {
    const std::string path = outputPath(output);
    for (auto _ : state) {
        Photo p = read();
        if (p.pixels == nullptr) {
            state.SkipWithError("cannot read the photo; set ORVANTIX_BENCH_PHOTO");
            return;
        }
        int32_t width = 0, height = 0;
        fitTo1200x900(p.width, p.height, width, height);
        std::vector<uint8_t> target(std::size_t(width) * height * 3);
        IFL_ResizeImage(p.pixels, p.width, p.height, p.width * 3, target.data(), width, height,
                        width * 3, 3, IFL_RESIZE_BETTER, 0);
        IFL_FreeBuffer(p.pixels);
        IflDest* dest = IFL_OpenFileDest(path.c_str(), 1000, nullptr);
        const int written = IFL_WritePNM(dest, target.data(), width, height, 24, width * 3, 255, 0);
        if (IFL_CloseDest(dest) != 0 || written != 0)
            state.SkipWithError("writing failed");
    }
}

void readResizeWriteBetter(benchmark::State& state) {
    readResizeWrite(state, readPhotoWithLibrary, "orvantix-1200.ppm");
}

// The same with the photo read by a bare fread instead of the library's reader, to show the
// share of each step.
void freadResizeWriteBetter(benchmark::State& state) {
    readResizeWrite(state, readPhotoRaw, "orvantix-raw-1200.ppm");
}

void libraryReadOnly(benchmark::State& state) {
    for (auto _ : state) {
        Photo p = readPhotoWithLibrary();
        if (p.pixels == nullptr)
            state.SkipWithError("cannot read the photo; set ORVANTIX_BENCH_PHOTO");
        IFL_FreeBuffer(p.pixels);
    }
}

void runCommand(benchmark::State& state, const std::string& command) {
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError(("failed: " + command).c_str());
}

void gmConvertResize(benchmark::State& state) {
    runCommand(state, "gm convert '" + photoPath() + "' -resize 1200x900 '" +
                          outputPath("gm-1200.ppm") + "'");
}

void vipsThumbnail(benchmark::State& state) {
    runCommand(state, "vipsthumbnail '" + photoPath() + "' -s 1200x900 -o '" +
                          outputPath("vips-1200.ppm") + "'");
}

BENCHMARK(resizeKernelBetter)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(resizeKernelFast)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(readResizeWriteBetter)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(freadResizeWriteBetter)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(libraryReadOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(gmConvertResize)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(vipsThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
