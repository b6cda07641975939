// Saving an 18-megapixel photo as PNG through writePicture, as Save As does, beside the copy
// and flip of the whole picture that the PNG save once made before writing: the second shows
// what handing the writer the rows in place saves. Run with --benchmark_repetitions=N.
#include "document/picture_reader.h"
#include "files/picture_writer.h"
#include "imagelib/loader/image_library.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

namespace {

using namespace orvantix;

constexpr const char* kPhoto = "/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg";

const ImageLibrary& library() {
    static ImageLibraryLoader loader;
    static const bool loaded = loader.load(
        executableFolder(), [](const std::string& text, const std::string&) { throw std::runtime_error(text); });
    (void)loaded;
    return loader.library();
}

const Image& photo() {
    static const Image picture = [] {
        PictureRead read = readPicture(library(), kPhoto);
        if (!read.ok()) throw std::runtime_error(read.error);
        return std::move(read.image);
    }();
    return picture;
}

void savePng(benchmark::State& state) {
    const Image& picture = photo();
    const std::filesystem::path target = std::filesystem::temp_directory_path() / "orvantix-bench-save.png";
    for (auto _ : state) {
        const files::FileOutcome outcome = files::writePicture(library(), picture, IFL_TYPE_PNG, target, 95);
        if (!outcome.ok()) state.SkipWithError(outcome.error.c_str());
    }
    std::filesystem::remove(target);
}
BENCHMARK(savePng)->Unit(benchmark::kMillisecond)->UseRealTime();

void copyAndFlip(benchmark::State& state) {
    const Image& picture = photo();
    for (auto _ : state) {
        Image flipped = picture.copy();
        library().verticalFlipImage(flipped.data(), static_cast<int>(flipped.rowBytes()), flipped.height());
        benchmark::DoNotOptimize(flipped.data());
    }
}
BENCHMARK(copyAndFlip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
