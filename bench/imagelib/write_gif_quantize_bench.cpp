// Saving the photo as GIF the way Save As does (256 colours, no dithering, quality 20, then the
// GIF writer), beside GraphicsMagick's default `gm convert photo.ppm photo.gif`, in one run.
// Each reports the time and, as the counter psnr_dB, how close the GIF is to the photo: both
// GIFs are decoded by netpbm's giftopnm. The photo is a PPM named by ORVANTIX_BENCH_PHOTO
// (bench/scripts/quantize_psnr_vs_gm.sh makes it).
#include <orvantix/ifl.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string photoPath() {
    const char* path = std::getenv("ORVANTIX_BENCH_PHOTO");
    return path != nullptr ? path : "/tmp/orvantix-bench/elephants.ppm";
}

std::string outputPath(const char* name) {
    const char* folder = std::getenv("ORVANTIX_BENCH_OUT");
    return std::string(folder != nullptr ? folder : "/tmp/orvantix-bench") + "/" + name;
}

struct Rgb {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// Binary PPM, maxval 255, from a stream.
bool readPpm(std::FILE* file, Rgb& picture) {
    int maxValue = 0;
    if (std::fscanf(file, "P6 %d %d %d", &picture.width, &picture.height, &maxValue) != 3 ||
        maxValue != 255 || std::fgetc(file) == EOF)
        return false;
    picture.pixels.resize(std::size_t(picture.width) * picture.height * 3);
    return std::fread(picture.pixels.data(), 1, picture.pixels.size(), file) == picture.pixels.size();
}

const Rgb& photo() {
    static const Rgb loaded = [] {
        Rgb picture;
        if (std::FILE* file = std::fopen(photoPath().c_str(), "rb")) {
            if (!readPpm(file, picture))
                picture.pixels.clear();
            std::fclose(file);
        }
        return picture;
    }();
    return loaded;
}

double psnrOfGif(const std::string& gif) {
    Rgb decoded;
    std::FILE* pipe = popen(("giftopnm '" + gif + "'").c_str(), "r");
    if (pipe == nullptr)
        return 0.0;
    const bool read = readPpm(pipe, decoded);
    pclose(pipe);
    const Rgb& original = photo();
    if (!read || decoded.pixels.size() != original.pixels.size())
        return 0.0;
    double error = 0.0;
    for (std::size_t i = 0; i < decoded.pixels.size(); ++i) {
        const double difference = double(decoded.pixels[i]) - original.pixels[i];
        error += difference * difference;
    }
    return 10.0 * std::log10(255.0 * 255.0 / (error / double(decoded.pixels.size())));
}

void orvantixQuantizeAndWriteGif(benchmark::State& state) {
    const Rgb& p = photo();
    if (p.pixels.empty()) {
        state.SkipWithError("cannot read the photo; set ORVANTIX_BENCH_PHOTO");
        return;
    }
    const std::string output = outputPath("orvantix.gif");
    for (auto _ : state) {
        std::vector<uint8_t> indices(std::size_t(p.width) * p.height);
        std::vector<uint8_t> palette(256 * 3);
        IFL_QuantizeRGBTo8Bit(p.pixels.data(), p.width, p.height, p.width * 3, indices.data(),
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
