// Writing the 18-megapixel photo as JPEG quality 95 from memory, beside cjpeg doing the same
// from a PPM file, in one run. The photo is a PPM named by ORVANTIX_BENCH_PHOTO
// (bench/scripts/write_jpeg_vs_cjpeg.sh makes it).
#include <orvantix/ifl.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

std::string photoPath() {
    const char* path = std::getenv("ORVANTIX_BENCH_PHOTO");
    return path != nullptr ? path : "/tmp/orvantix-bench/elephants.ppm";
}

struct Photo {
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

const Photo& photo() {
    static const Photo loaded = [] {
        Photo result;
        const std::string path = photoPath();
        IflSource* source = IFL_OpenFileSource(path.c_str(), int(path.size()) + 1);
        if (source != nullptr) {
            result.pixels = IFL_ReadImage(source, &result.width, &result.height, 0, 0);
            IFL_CloseSource(source);
        }
        return result;
    }();
    return loaded;
}

void writeJpeg95FromMemory(benchmark::State& state) {
    const Photo& p = photo();
    if (p.pixels == nullptr) {
        state.SkipWithError("cannot read the photo; set ORVANTIX_BENCH_PHOTO");
        return;
    }
    for (auto _ : state) {
        IflDest* dest = IFL_OpenFileDest("/dev/null", 1000, nullptr);
        const int written = IFL_WriteJPG(dest, p.pixels, p.width, p.height, 24, p.width * 3, 95, 0, 0);
        if (IFL_CloseDest(dest) != 0 || written != 0)
            state.SkipWithError("the JPEG writer failed");
    }
    state.counters["megapixels"] = double(p.width) * p.height / 1e6;
}

void cjpegQuality95(benchmark::State& state) {
    const std::string command = "cjpeg -quality 95 '" + photoPath() + "' > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cjpeg failed");
}

BENCHMARK(writeJpeg95FromMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(cjpegQuality95)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
