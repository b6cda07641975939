// The three steps of one batch file on an 18-megapixel photo: read, fit to 1200 x 900, write
// JPEG at quality 95. Shows where a batch run spends its time.
#include "document/picture_reader.h"
#include "files/picture_writer.h"
#include "geometry/resize_target.h"
#include "imagelib/loader/image_library.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace orvantix;

constexpr const char* kPhoto = "/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg";

// The library is loaded once on the first call and kept for the run. The empty callback drops any
// load message, and the load result is discarded.
const ImageLibrary& library() {
    static ImageLibraryLoader loader;
    static const bool loaded = loader.load(executableFolder(), [](const std::string&, const std::string&) {});
    (void)loaded;
    return loader.library();
}

const Image& photo() {
    // The photo is decoded once on first use, and only its image is kept.
    static const Image picture = readPicture(library(), kPhoto).image;
    return picture;
}

Image resized(int method) {
    const Image& source = photo();
    // fitToRectangle gives the target size inside 1200 x 900. The strides come from rowBytes, and
    // 3 is the channel count.
    const geometry::PictureSize target = geometry::fitToRectangle(
        {source.width(), source.height()}, {1200, 900});
    Image result = Image::allocate(target.width, target.height);
    library().resizeImage(source.data(), source.width(), source.height(),
                          static_cast<int>(source.rowBytes()), result.data(), target.width,
                          target.height, static_cast<int>(result.rowBytes()), 3,
                          geometry::resizeMethodCode(method), 0);
    return result;
}

void readPhoto(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(readPicture(library(), kPhoto).image.data());
}
BENCHMARK(readPhoto)->Unit(benchmark::kMillisecond);

void resizeToFit(benchmark::State& state) {
    // This decodes the photo before the loop, so the first iteration does not also pay for reading
    // it.
    photo();
    for (auto _ : state) benchmark::DoNotOptimize(resized(static_cast<int>(state.range(0))).data());
}
// Arguments 1 and 2 are the method numbers handed to resized, which passes them through
// resizeMethodCode to the library.
BENCHMARK(resizeToFit)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void writeJpeg(benchmark::State& state) {
    // Each write uses the method-2 result made before the loop. The same temporary file is
    // overwritten every iteration and removed afterwards.
    const Image small = resized(2);
    const std::filesystem::path target = std::filesystem::temp_directory_path() / "orvantix-bench.jpg";
    for (auto _ : state) benchmark::DoNotOptimize(files::writePicture(library(), small, 3, target, 95).ok());
    std::filesystem::remove(target);
}
BENCHMARK(writeJpeg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
