// Pictures of 8 MB and more get huge pages and have their pages faulted in on a second thread
// while the reader fills them: the bytes must be exactly those of a decoder that is not ours,
// also when a turned copy replaces the picture (Exif orientation) while faulting may still run.
#include "read_support.h"

namespace orvantix::imagelib::readtest {
namespace {

TEST(ReadLargePicture, PicturesFilledWhilePagesAreFaultedInHoldTheDecodedBytes) {
    TempFolder folder;
    Picture large{2400, 1300, {}};  // 9.4 MB
    uint32_t state = 3;
    for (std::size_t i = 0; i < std::size_t{2400} * 1300 * 3; ++i) {
        state = state * 1664525u + 1013904223u;
        large.rgb.push_back(static_cast<uint8_t>(i / 3 % 2400 / 10 + (state >> 29)));
    }
    writePpm(folder / "large.ppm", large);
    ASSERT_TRUE(run("cjpeg -quality 90 " + quoted(folder / "large.ppm") + " > " + quoted(folder / "large.jpg")));
    // The same JPEG marked as stored turned (Exif orientation 6): upright it is djpeg's
    // picture turned clockwise.
    writeBytes(folder / "turned.jpg", withExifOrientation(fileBytes(folder / "large.jpg"), 6, false));
    ASSERT_TRUE(run("djpeg -ppm " + quoted(folder / "large.jpg") + " > " + quoted(folder / "djpeg.ppm")));
    const Picture decoded = readThroughLibrary(folder / "djpeg.ppm").picture;
    Picture turned{decoded.height, decoded.width, std::vector<uint8_t>(decoded.rgb.size())};
    for (int32_t y = 0; y < turned.height; ++y)
        for (int32_t x = 0; x < turned.width; ++x) {
            const Rgb c = decoded.at(y, decoded.height - 1 - x);
            uint8_t* out = &turned.rgb[(std::size_t(y) * turned.width + x) * 3];
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
        }

    const struct {
        const char* name;
        fs::path file;
        const Picture& expected;
    } cases[] = {
        {"raw PPM", folder / "large.ppm", large},
        {"JPEG", folder / "large.jpg", decoded},
        {"JPEG stored turned", folder / "turned.jpg", turned},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadOutcome read = readThroughLibrary(c.file);
        ASSERT_TRUE(read.ok) << read.message;
        EXPECT_EQ(read.picture.width, c.expected.width);
        EXPECT_EQ(read.picture.height, c.expected.height);
        EXPECT_TRUE(read.picture.rgb == c.expected.rgb);
    }
}

}  // namespace
}  // namespace orvantix::imagelib::readtest
