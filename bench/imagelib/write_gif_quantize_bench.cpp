// Saving the photo as GIF the way Save As does (256 colours, no dithering, quality 20, then the
// GIF writer), beside GraphicsMagick's default `gm convert photo.ppm photo.gif`, in one run.
// Each reports the time and, as the counter psnr_dB, how close the GIF is to the photo: both
// GIFs are decoded by netpbm's giftopnm (bench/scripts/quantize_psnr_vs_gm.sh).
#include "write_bench_photo.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace orvantix::bench;

struct OwnedPhoto {
    Photo photo;
    ~OwnedPhoto() { IFL_FreeBuffer(photo.pixels); }
};

// Read with a bare fread, so the PSNR does not depend on our own reader.
const Photo& photo() {
    static const OwnedPhoto loaded{readPhotoRaw()};
    return loaded.photo;
}

double psnrOfGif(const std::string& gif) {
    std::FILE* pipe = popen(("giftopnm '" + gif + "'").c_str(), "r");
    if (pipe == nullptr)
        return 0.0;
    const OwnedPhoto decoded{readRawPpm(pipe)};
    pclose(pipe);
    const Photo& original = photo();
    if (decoded.photo.pixels == nullptr || decoded.photo.width != original.width ||
        decoded.photo.height != original.height)
        return 0.0;
    const std::size_t samples = std::size_t(original.width) * original.height * 3;
    double error = 0.0;
    for (std::size_t i = 0; i < samples; ++i) {
        const double difference = double(decoded.photo.pixels[i]) - original.pixels[i];
        error += difference * difference;
    }
    return 10.0 * std::log10(255.0 * 255.0 / (error / double(samples)));
}

void orvantixQuantizeAndWriteGif(benchmark::State& state) {
    const Photo& p = photo();
    if (p.pixels == nullptr) {
        state.SkipWithError("cannot read the photo; set ORVANTIX_BENCH_PHOTO");
        return;
    }
    const std::string output = outputPath("orvantix.gif");
    for (auto _ : state) {
        std::vector<uint8_t> indices(std::size_t(p.width) * p.height);
        std::vector<uint8_t> palette(256 * 3);
        IFL_QuantizeRGBTo8Bit(p.pixels, p.width, p.height, p.width * 3, indices.data(),
                              p.width, 256, palette.data(), 0, 20, 0);
        IflDest* dest = IFL_OpenFileDest(output.c_str(), 1000, nullptr);
        const int written = IFL_WriteGIF(dest, indices.data(), p.width, p.height, p.width, 0, -1,
                                         8, palette.data(), 0);
        if (IFL_CloseDest(dest) != 0 || written != 0)
            state.SkipWithError("writing the GIF failed");
    }
    state.counters["psnr_dB"] = psnrOfGif(output);
}

void gmConvertToGif(benchmark::State& state) {
    const std::string output = outputPath("gm.gif");
    const std::string command = "gm convert '" + photoPath() + "' '" + output + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("gm failed");
    state.counters["psnr_dB"] = psnrOfGif(output);
}

BENCHMARK(orvantixQuantizeAndWriteGif)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(gmConvertToGif)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
