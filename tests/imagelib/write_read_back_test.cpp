// What the library writes, the library reads back: every writable type through
// IFL_ReadImage, with the type IFL_GuessFileType reports for it.
#include <orvantix/ifl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Rows are 29 * 3 = 87 bytes, not a multiple of 4, and neither side is a multiple of 8.
constexpr int32_t kWidth = 29;
constexpr int32_t kHeight = 17;

// Few enough colours for GIF to keep them exactly, in blocks JPEG keeps well; asymmetric so
// flips and swaps show.
std::vector<uint8_t> pattern() {
    // Tightly packed RGB in top-to-bottom row order, 29 * 17 * 3 = 1479 bytes.
    std::vector<uint8_t> rgb(std::size_t(kWidth) * kHeight * 3);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            uint8_t* p = &rgb[(std::size_t(y) * kWidth + x) * 3];
            // Red has one edge, at x = 7, and green one edge, at y = 5. (x / 4) + (y / 4) runs
            // from 0 to 11, so the picture has at most 2 * 2 * 12 = 48 colours.
            p[0] = x < 7 ? 255 : 20;
            p[1] = y < 5 ? 230 : 40;
            p[2] = uint8_t(((x / 4) + (y / 4)) * 25);
        }
    return rgb;
}

// The same conversion as the RGB-to-grey call above, fixed at 29 x 17: three channels with stride
// 87 become one byte a pixel with stride 29.
std::vector<uint8_t> greyOf(const std::vector<uint8_t>& rgb) {
    std::vector<uint8_t> grey(std::size_t(kWidth) * kHeight);
    EXPECT_EQ(IFL_ImageToGrayScale8Bit(rgb.data(), kWidth, kHeight, 3, kWidth * 3, grey.data(),
                                       kWidth, 0),
              0);
    return grey;
}

// Repeats each grey byte into R, G and B so that grey and bilevel results can be compared byte for
// byte with the RGB that IFL_ReadImage returns.
std::vector<uint8_t> asRgb(const std::vector<uint8_t>& grey) {
    std::vector<uint8_t> rgb(grey.size() * 3);
    for (std::size_t i = 0; i < grey.size(); ++i)
        rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = grey[i];
    return rgb;
}

// Keeps one byte a pixel with stride kWidth. The PBM case writes this same buffer and expects it
// back, repeated into RGB.
std::vector<uint8_t> blackAndWhite(const std::vector<uint8_t>& grey) {
    std::vector<uint8_t> bits(grey.size());
    EXPECT_EQ(IFL_GrayscaleTo1Bit(grey.data(), kWidth, kHeight, kWidth, bits.data(), kWidth, 0,
                                  127, 0),
              0);
    return bits;
}

// Exact formats use 0 and 0.0 for both tolerances, so every one of the 1479 bytes must match.
struct Case {
    const char* name;
    int type;
    int tolerance;         // largest difference in any sample
    double meanTolerance;  // largest mean difference
    // Writes the pattern as Save As does and returns the RGB the file must read back as.
    std::function<std::vector<uint8_t>(IflDest*, const std::vector<uint8_t>&)> write;
};

const Case kCases[] = {
    {"BMP", IFL_TYPE_BMP, 0, 0.0, [](IflDest* d, const std::vector<uint8_t>& p) {
         EXPECT_EQ(IFL_WriteBMP(d, p.data(), kWidth, kHeight, 24, kWidth * 3, nullptr, 0, 0, 0), 0);
         return p;
     }},
    {"EMF", IFL_TYPE_EMF, 0, 0.0, [](IflDest* d, const std::vector<uint8_t>& p) {
         EXPECT_EQ(IFL_WriteRGBToMetafile(d, p.data(), kWidth, kHeight, kWidth * 3, 1, 0), 0);
         return p;
     }},
    {"GIF", IFL_TYPE_GIF, 0, 0.0, [](IflDest* d, const std::vector<uint8_t>& p) {
         // Room for 256 palette entries of three bytes each (768). With at most 48 colours in the
         // pattern, quantizing loses nothing and the GIF must read back exactly.
         std::vector<uint8_t> indices(std::size_t(kWidth) * kHeight), palette(768);
         EXPECT_GT(IFL_QuantizeRGBTo8Bit(p.data(), kWidth, kHeight, kWidth * 3, indices.data(),
                                         kWidth, 256, palette.data(), 0, 20, 0), 0);
         EXPECT_EQ(IFL_WriteGIF(d, indices.data(), kWidth, kHeight, kWidth, 0, -1, 8,
                                palette.data(), 0), 0);
         return p;
     }},
    // Sharp colour edges off the 8-pixel grid cost 4:2:0 JPEG about 10 levels on average here.
    {"JPEG", IFL_TYPE_JPEG, 255, 12.0, [](IflDest* d, const std::vector<uint8_t>& p) {
         EXPECT_EQ(IFL_WriteJPG(d, p.data(), kWidth, kHeight, 24, kWidth * 3, 95, 0, 0), 0);
         return p;
     }},
    {"PBM", IFL_TYPE_PBM, 0, 0.0, [](IflDest* d, const std::vector<uint8_t>& p) {
         const std::vector<uint8_t> bits = blackAndWhite(greyOf(p));
         EXPECT_EQ(IFL_WritePNM(d, bits.data(), kWidth, kHeight, 1, kWidth, 255, 0), 0);
         return asRgb(bits);
     }},
    {"PCX", IFL_TYPE_PCX, 0, 0.0, [](IflDest* d, const std::vector<uint8_t>& p) {
         EXPECT_EQ(IFL_WritePCX(d, p.data(), kWidth, kHeight, 24, kWidth * 3, nullptr, 0, 0), 0);
         return p;
     }},
    {"PGM", IFL_TYPE_PGM, 0, 0.0, [](IflDest* d, const std::vector<uint8_t>& p) {
         const std::vector<uint8_t> grey = greyOf(p);
         EXPECT_EQ(IFL_WritePNM(d, grey.data(), kWidth, kHeight, 8, kWidth, 255, 0), 0);
         return asRgb(grey);
     }},
    {"PNG", IFL_TYPE_PNG, 0, 0.0, [](IflDest* d, const std::vector<uint8_t>& p) {
         // The PNG writer is handed the picture flipped vertically, yet the reader must return the
         // unflipped pattern, so the writer and reader use opposite row orders.
         std::vector<uint8_t> flipped = p;
         EXPECT_EQ(IFL_VerticalFlipImage(flipped.data(), kWidth * 3, kHeight), 0);
         EXPECT_EQ(IFL_WritePNG(d, flipped.data(), kWidth, kHeight, kWidth * 3, 8, nullptr, 0, 2,
                                0, 0, 0), 0);
         return p;
     }},
    {"PPM", IFL_TYPE_PPM, 0, 0.0, [](IflDest* d, const std::vector<uint8_t>& p) {
         EXPECT_EQ(IFL_WritePNM(d, p.data(), kWidth, kHeight, 24, kWidth * 3, 255, 0), 0);
         return p;
     }},
    {"PSD", IFL_TYPE_PSD, 0, 0.0, [](IflDest* d, const std::vector<uint8_t>& p) {
         EXPECT_EQ(IFL_WritePSD(d, p.data(), kWidth, kHeight, 24, kWidth * 3, nullptr, 0), 0);
         return p;
     }},
    {"TGA", IFL_TYPE_TGA, 0, 0.0, [](IflDest* d, const std::vector<uint8_t>& p) {
         EXPECT_EQ(IFL_WriteTGA(d, p.data(), kWidth, kHeight, 24, kWidth * 3, nullptr, 0, 0), 0);
         return p;
     }},
    {"TIFF", IFL_TYPE_TIFF, 0, 0.0, [](IflDest* d, const std::vector<uint8_t>& p) {
         EXPECT_EQ(IFL_WriteTIFF(d, p.data(), kWidth, kHeight, 24, kWidth * 3, nullptr, 1, 0, 0), 0);
         return p;
     }},
    {"WBMP", IFL_TYPE_WBMP, 0, 0.0, [](IflDest* d, const std::vector<uint8_t>& p) {
         // The writer gets grey and does its own thresholding. The test requires that thresholding
         // to match IFL_GrayscaleTo1Bit's with the arguments used in blackAndWhite.
         const std::vector<uint8_t> grey = greyOf(p);
         EXPECT_EQ(IFL_WriteWBMP(d, grey.data(), kWidth, kHeight, kWidth, 0), 0);
         return asRgb(blackAndWhite(grey));
     }},
    {"WMF", IFL_TYPE_WMF, 0, 0.0, [](IflDest* d, const std::vector<uint8_t>& p) {
         // This differs from the EMF case only in the second-to-last argument, 0 instead of 1.
         EXPECT_EQ(IFL_WriteRGBToMetafile(d, p.data(), kWidth, kHeight, kWidth * 3, 0, 0), 0);
         return p;
     }},
};

TEST(WriteReadBack, EveryWrittenTypeReadsBackAsWritten) {
    char folder[] = "/tmp/orvantix-readback-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::vector<uint8_t> original = pattern();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The extension is the case name, for example picture.JPEG.
        const std::string path = std::string(folder) + "/picture." + c.name;
        IflDest* dest = IFL_OpenFileDest(path.c_str(), 1000, nullptr);
        ASSERT_NE(dest, nullptr);
        const std::vector<uint8_t> expected = c.write(dest, original);
        ASSERT_EQ(IFL_CloseDest(dest), 0);

        IflSource* source = IFL_OpenFileSource(path.c_str(), 1000);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(IFL_GuessFileType(source), c.type);
        // Rewinds so that IFL_ReadImage starts at the first byte, however much IFL_GuessFileType
        // consumed.
        ASSERT_EQ(IFL_Seek(source, 0, 0), 0);
        int32_t width = 0, height = 0;
        uint8_t* pixels = IFL_ReadImage(source, &width, &height, 0, 0);
        // The pixel buffer outlives the source and is released separately with IFL_FreeBuffer.
        IFL_CloseSource(source);
        ASSERT_NE(pixels, nullptr) << IFL_GetLastError(nullptr, 0);
        EXPECT_EQ(width, kWidth);
        EXPECT_EQ(height, kHeight);
        int worst = 0;
        double total = 0.0;
        // Comparing only when both sides match keeps the loop inside the returned buffer. With a
        // wrong size, only the size checks fail.
        if (width == kWidth && height == kHeight)
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const int difference = std::abs(int(pixels[i]) - int(expected[i]));
                worst = std::max(worst, difference);
                total += difference;
            }
        EXPECT_LE(worst, c.tolerance);
        // The mean difference is taken over every byte: total / 1479.
        EXPECT_LE(total / double(expected.size()), c.meanTolerance);
        IFL_FreeBuffer(pixels);
    }
    std::system((std::string("rm -rf '") + folder + "'").c_str());
}

}  // namespace
