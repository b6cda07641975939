// Every format of the reader registry reads the block pattern back upright, in the right
// place and with its channels in order, from a file whose name says nothing of its type.
#include "read/format_registry.h"
#include "read_support.h"

#include <functional>
#include <map>

namespace orvantix::imagelib::readtest {
namespace {

struct Sample {
    Picture expected;
    int tolerance = 0;  // 0: every pixel exact; otherwise at block centres
    const BlockColours* colours = &kBlockColours;
};

using Maker = std::function<Sample(const TempFolder&, const fs::path&)>;

// Writes `pattern` as a PPM and has ImageMagick convert it to `coder` at `target`.
Sample converted(const TempFolder& folder, const fs::path& target, const std::string& coder,
                 const Picture& pattern, const std::string& options = "", int tolerance = 0,
                 const BlockColours* colours = &kBlockColours) {
    const fs::path source = folder / "source.ppm";
    writePpm(source, pattern);
    EXPECT_TRUE(run(imageMagick() + " " + quoted(source) + " " + options + " " + coder + ":" +
                    quoted(target)))
        << coder;
    return {pattern, tolerance, colours};
}

std::map<int, Maker> makers() {
    const Picture colour = blockPattern(64, 48);
    const Picture grey = blockPattern(64, 48, kGreyBlocks);
    const Picture bilevel = blockPattern(64, 48, kBilevelBlocks);
    auto simple = [](std::string coder, Picture pattern, std::string options = "",
                     int tolerance = 0, const BlockColours* colours = &kBlockColours) -> Maker {
        return [=](const TempFolder& folder, const fs::path& target) {
            return converted(folder, target, coder, pattern, options, tolerance, colours);
        };
    };
    return {
        {IFL_TYPE_BMP, simple("BMP", colour)},
        {IFL_TYPE_GIF, simple("GIF", colour)},
        {IFL_TYPE_JPEG, simple("JPEG", colour, "-quality 95", 16)},
        {IFL_TYPE_PNG, simple("PNG", colour)},
        {IFL_TYPE_PCX, simple("PCX", colour)},
        {IFL_TYPE_TIFF, simple("TIFF", colour)},
        {IFL_TYPE_PSD, simple("PSD", colour)},
        {IFL_TYPE_TGA, simple("TGA", colour)},
        {IFL_TYPE_PPM, simple("PPM", colour, "-compress none")},
        {IFL_TYPE_PGM, simple("PGM", grey, "", 0, &kGreyBlocks)},
        {IFL_TYPE_PBM, simple("PBM", bilevel, "", 0, &kBilevelBlocks)},
        {IFL_TYPE_WBMP, simple("WBMP", bilevel, "", 0, &kBilevelBlocks)},
        // Photo CD holds fixed resolutions; 768 x 512 is its base one. Its PhotoYCC colours
        // move saturated ones by up to a quarter of the range (ImageMagick's own decoder
        // gives the same values), still far from any neighbouring block.
        {IFL_TYPE_PCD, simple("PCD", blockPattern(768, 512), "", 64)},
        {IFL_TYPE_EMF,
         [colour](const TempFolder&, const fs::path& target) {
             writeBytes(target, emfWithOneBitmap(colour));
             return Sample{colour};
         }},
        {IFL_TYPE_WMF,
         [colour](const TempFolder&, const fs::path& target) {
             writeBytes(target, wmfWithOneBitmap(colour));
             return Sample{colour};
         }},
    };
}

TEST(ReadFormats, EveryRegisteredFormatReadsThePatternUprightFromContentAlone) {
    const auto table = makers();
    for (const FormatReader& reader : formatReaders()) {
        SCOPED_TRACE(reader.name);
        const auto maker = table.find(reader.type);
        ASSERT_NE(maker, table.end()) << "no sample for a registered format";
        TempFolder folder;
        const fs::path file = folder / "picture.dat";  // the name tells nothing
        const Sample sample = maker->second(folder, file);

        const ReadOutcome read = readThroughLibrary(file);
        EXPECT_EQ(read.type, reader.type);
        ASSERT_TRUE(read.ok) << read.message;
        EXPECT_EQ(read.error, IFL_OK);
        ASSERT_EQ(read.picture.width, sample.expected.width);
        ASSERT_EQ(read.picture.height, sample.expected.height);
        if (sample.tolerance == 0)
            EXPECT_EQ(maxDifference(read.picture, sample.expected), 0);
        else
            EXPECT_LE(blockCentreError(read.picture, *sample.colours), sample.tolerance);
    }
}

TEST(ReadFormats, TypeCodesAreTheFixedOnes) {
    const std::map<std::string, int> codes{
        {"BMP", 1}, {"GIF", 2},  {"JPEG", 3}, {"PNG", 4},  {"PCX", 5},  {"TIFF", 6},
        {"WMF", 7}, {"EMF", 8},  {"PSD", 10}, {"WBMP", 13}, {"TGA", 14}, {"PCD", 16},
        {"PBM", 20}, {"PGM", 21}, {"PPM", 22}};
    std::map<std::string, int> registered;
    for (const FormatReader& reader : formatReaders()) registered[reader.name] = reader.type;
    EXPECT_EQ(registered, codes);
}

}  // namespace
}  // namespace orvantix::imagelib::readtest
