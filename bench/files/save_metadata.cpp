// Saving the 18-megapixel photo as JPEG through writePicture, as Save As does, with a camera's
// metadata carried (EXIF with GPS and a thumbnail, XMP, IPTC, an ICC profile) and without.
// Run by bench/scripts/save_metadata.sh, which makes the tagged file whose metadata is
// carried (ORVANTIX_BENCH_TAGGED) and interleaves the repetitions of the two.
#include "document/picture_reader.h"
#include "files/picture_writer.h"
#include "../imagelib/write_bench_photo.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>

namespace {

using namespace orvantix;

constexpr int kQuality = 90;

const ImageLibrary& library() {
    static ImageLibraryLoader loader;
    static const bool loaded = loader.load(executableFolder(), [](const std::string& text, const std::string&) {
        throw std::runtime_error(text);
    });
    (void)loaded;
    return loader.library();
}

struct Inputs {
    Image photo;
    PictureMetadata metadata;
};

const Inputs& inputs() {
    static const Inputs kept = [] {
        Inputs result;
        PictureRead photo = readPicture(library(), bench::photoPath());
        const char* tagged = std::getenv("ORVANTIX_BENCH_TAGGED");
        PictureRead camera = readPicture(library(), tagged != nullptr ? tagged : bench::outputPath("camera-tags.jpg"));
        if (!photo.ok() || !camera.ok() || camera.metadata.empty())
            throw std::runtime_error("the photo or the tagged file cannot be read");
        result.photo = std::move(photo.image);
        result.metadata = camera.metadata;
        return result;
    }();
    return kept;
}

void save(benchmark::State& state, bool withMetadata) {
    const Inputs& in = inputs();
    const std::string target = bench::outputPath(withMetadata ? "saved-tagged.jpg" : "saved-plain.jpg");
    for (auto _ : state) {
        const files::FileOutcome outcome =
            files::writePicture(library(), in.photo, IFL_TYPE_JPEG, target, kQuality,
                                withMetadata ? in.metadata : PictureMetadata());
        if (!outcome.ok() || !outcome.metadataLeftOut.empty()) state.SkipWithError(outcome.error.c_str());
    }
}

void BM_SaveJpegPlain(benchmark::State& state) { save(state, false); }
void BM_SaveJpegWithMetadata(benchmark::State& state) { save(state, true); }

BENCHMARK(BM_SaveJpegPlain)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SaveJpegWithMetadata)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
