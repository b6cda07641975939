// A file of every readable format holding the block pattern, made at test time, for the
// tests that loop over the reader registry.
#pragma once

#include "read_support.h"

#include <functional>
#include <map>

namespace orvantix::imagelib::readtest {

struct Sample {
    Picture expected;
    int tolerance = 0;  // 0: every pixel exact; otherwise at block centres
    const BlockColours* colours = &kBlockColours;
};

using Maker = std::function<Sample(const TempFolder&, const fs::path&)>;

// Writes `pattern` as a PPM and has ImageMagick convert it to `coder` at `target`.
inline Sample converted(const TempFolder& folder, const fs::path& target, const std::string& coder,
                 const Picture& pattern, const std::string& options = "", int tolerance = 0,
                 const BlockColours* colours = &kBlockColours) {
    const fs::path source = folder / "source.ppm";
    writePpm(source, pattern);
    EXPECT_TRUE(run(imageMagick() + " " + quoted(source) + " " + options + " " + coder + ":" +
                    quoted(target)))
        << coder;
    return {pattern, tolerance, colours};
}

/// One maker per type code: writes the sample file at the given path.
inline std::map<int, Maker> makers() {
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
        // A standard Targa file, bottom row first; ImageMagick 6 would store the top row
        // first yet mark the file bottom-up.
        {IFL_TYPE_TGA,
         [colour](const TempFolder& folder, const fs::path& target) {
             const fs::path source = folder / "source.ppm";
             writePpm(source, colour);
             EXPECT_TRUE(run("ppmtotga -rgb -norle " + quoted(source) + " > " + quoted(target)));
             return Sample{colour};
         }},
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

}  // namespace orvantix::imagelib::readtest
