// Pictures beyond MagickCore's limits (its policy's 16000 pixels a side, its pixel cache) and
// beyond a format's own fields: BMP, PCX, TGA and WBMP are written without MagickCore and read
// back by another decoder; PSD and the format limits fail with the size and the limit named,
// and the process lives on to say so.
#include <orvantix/ifl.h>

#include "magick_limits.h"
#include "support/command_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using orvantix::test::runCommand;

// An RGB picture with three bytes a pixel and rows packed with no padding, so each writer below is
// handed width * 3 as its row stride.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;
};

// Every sample differs from its neighbours, so a shifted, flipped or cut row shows.
Picture pattern(int32_t width, int32_t height) {
    // The size is computed in std::size_t from the first factor on, so the product cannot overflow
    // int32_t. For example, 65536 x 1 gives 196608 bytes, and 16001 x 2 gives 96006.
    Picture picture{width, height, std::vector<uint8_t>(std::size_t(width) * height * 3)};
    for (std::size_t i = 0; i < picture.rgb.size(); ++i)
        picture.rgb[i] = static_cast<uint8_t>((i * 7 + i / 3) % 251);
    return picture;
}

// Converts the three-channel picture, with source stride width * 3, to one grey byte a pixel with
// stride width. A failed conversion is recorded as a test failure, but the zero-filled buffer is
// still returned.
std::vector<uint8_t> greyOf(const Picture& picture) {
    std::vector<uint8_t> grey(std::size_t(picture.width) * picture.height);
    EXPECT_EQ(IFL_ImageToGrayScale8Bit(picture.rgb.data(), picture.width, picture.height, 3,
                                       picture.width * 3, grey.data(), picture.width, 0),
              0);
    return grey;
}

// One output format. The extension names the file in the first test, and write both writes the
// picture and fills expected with the RGB a decoder must produce.
struct Writer {
    const char* name;
    const char* extension;
    // Writes `p` and returns the RGB a decoder must show.
    std::function<int(IflDest*, const Picture& p, std::vector<uint8_t>& expected)> write;
};

// Every entry except WBMP hands over the 24-bit RGB as it is, so its expected bytes are the input
// bytes.
const Writer kWriters[] = {
    {"BMP", "bmp",
     [](IflDest* d, const Picture& p, std::vector<uint8_t>& expected) {
         expected = p.rgb;
         return IFL_WriteBMP(d, p.rgb.data(), p.width, p.height, 24, p.width * 3, nullptr, 0, 0, 0);
     }},
    {"PCX", "pcx",
     [](IflDest* d, const Picture& p, std::vector<uint8_t>& expected) {
         expected = p.rgb;
         return IFL_WritePCX(d, p.rgb.data(), p.width, p.height, 24, p.width * 3, nullptr, 0, 0);
     }},
    {"TGA", "tga",
     [](IflDest* d, const Picture& p, std::vector<uint8_t>& expected) {
         expected = p.rgb;
         return IFL_WriteTGA(d, p.rgb.data(), p.width, p.height, 24, p.width * 3, nullptr, 0, 0);
     }},
    {"WBMP", "wbmp",
     [](IflDest* d, const Picture& p, std::vector<uint8_t>& expected) {
         // WBMP is given the grey picture, not the RGB. Its expected RGB is that grey thresholded
         // at > 127 and repeated in all three channels, because the decoder returns a P6 picture:
         // grey 128 becomes 255 and grey 127 becomes 0.
         const std::vector<uint8_t> grey = greyOf(p);
         expected.resize(grey.size() * 3);
         for (std::size_t i = 0; i < grey.size(); ++i)
             expected[3 * i] = expected[3 * i + 1] = expected[3 * i + 2] = grey[i] > 127 ? 255 : 0;
         return IFL_WriteWBMP(d, grey.data(), p.width, p.height, p.width, 0);
     }},
    {"PSD", "psd",
     [](IflDest* d, const Picture& p, std::vector<uint8_t>& expected) {
         expected = p.rgb;
         return IFL_WritePSD(d, p.rgb.data(), p.width, p.height, 24, p.width * 3, nullptr, 0);
     }},
};

// A linear search by name. An unknown name ends the process, since there is no Writer to return a
// reference to.
const Writer& writer(const std::string& name) {
    for (const Writer& w : kWriters)
        if (name == w.name) return w;
    std::abort();
}

// Owns a fresh directory under /tmp for one test and deletes it, with everything the test wrote,
// when it goes out of scope.
class Folder {
public:
    Folder() {
        char name[] = "/tmp/orvantix-large-write-XXXXXX";
        // mkdtemp rewrites the XXXXXX in the local array, and m_path copies the result before the
        // array goes away.
        m_path = mkdtemp(name);
    }
    // The path is single-quoted for the shell, and rm -rf also removes the files the test left in
    // the directory.
    ~Folder() { std::system(("rm -rf '" + m_path + "'").c_str()); }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// GraphicsMagick's coders are not the ones that wrote the files, and it sets no 16000-pixel
// limit of its own.
std::vector<uint8_t> decodeWithGraphicsMagick(const std::string& path, int32_t& width,
                                              int32_t& height) {
    // -depth 8 asks GraphicsMagick for a P6 with maxval 255, which is the only form the parser
    // below accepts. Discarding stderr keeps its messages out of the pixel bytes.
    const std::string ppm = runCommand("gm convert '" + path + "' -depth 8 ppm:- 2>/dev/null");
    std::istringstream in(ppm);
    std::string magic;
    int maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // Consumes the single whitespace byte that ends a P6 header. Without it, every sample read
    // afterwards would be shifted by one byte.
    in.get();
    // Any other header yields an empty vector, which can never equal a non-empty expected picture.
    // The width and height read from the header are still passed back.
    if (magic != "P6" || maxValue != 255) return {};
    std::vector<uint8_t> rgb(std::size_t(width) * height * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()));
    // A short read, for example truncated output, also yields an empty vector rather than a
    // partial picture.
    return in.gcount() == std::streamsize(rgb.size()) ? rgb : std::vector<uint8_t>{};
}

// Each format is tried at 16001 x 2 and at 3 x 16001, one pixel past 16000 on each side. Both
// sizes reuse the same file name.
TEST(WriteLargePictures, SidesBeyondMagickCoresLimitAreWrittenAndReadBackByAnotherDecoder) {
    const Folder folder;
    for (const char* name : {"BMP", "PCX", "TGA", "WBMP"})
        for (const auto& [width, height] : {std::pair{16001, 2}, std::pair{3, 16001}}) {
            const Writer& w = writer(name);
            SCOPED_TRACE(std::string(name) + " " + std::to_string(width) + " x " +
                         std::to_string(height));
            const Picture picture = pattern(width, height);
            const std::string path = folder.file(std::string("large.") + w.extension);
            IflDest* dest = IFL_OpenFileDest(path.c_str(), 1000, nullptr);
            ASSERT_NE(dest, nullptr);
            std::vector<uint8_t> expected;
            char reason[512] = "";
            // The reason is read only if the check fails. C++17 sequences the << operands left to
            // right, so IFL_GetLastError fills reason before it is printed.
            EXPECT_EQ(w.write(dest, picture, expected), 0)
                << IFL_GetLastError(reason, sizeof reason) << " " << reason;
            // The destination is closed before GraphicsMagick reads the file.
            ASSERT_EQ(IFL_CloseDest(dest), 0);
            int32_t decodedWidth = 0;
            int32_t decodedHeight = 0;
            const std::vector<uint8_t> decoded =
                decodeWithGraphicsMagick(path, decodedWidth, decodedHeight);
            EXPECT_EQ(decodedWidth, width);
            EXPECT_EQ(decodedHeight, height);
            // EXPECT_TRUE reports a mismatch without printing two vectors of up to 96006 bytes.
            EXPECT_TRUE(decoded == expected);
        }
}

// A size that one writer must refuse, together with the text its error message must contain.
struct TooLarge {
    const char* writer;
    int32_t width;
    int32_t height;
    const char* limit;  // what the message must name
};

// The PCX limits are asymmetric. 32767 x 1 and 1 x 32769 are refused, while the second loop writes
// 32766 x 1 and 1 x 32768.
TEST(WriteLargePictures, PicturesBeyondALimitFailWithTheSizeAndTheLimitNamed) {
    const Folder folder;
    const TooLarge cases[] = {
        {"PSD", 16001, 2, "16000 x 16000"},  // MagickCore's policy, checked before it is called
        {"PSD", 2, 16001, "16000 x 16000"},
        {"PSD", 30001, 1, "30000 pixels a side"},  // the format's own limit
        {"TGA", 65536, 1, "65535 pixels a side"},
        {"TGA", 1, 65536, "65535 pixels a side"},
        {"PCX", 32767, 1, "32766 x 32768"},
        {"PCX", 1, 32769, "32766 x 32768"},
    };
    for (const TooLarge& c : cases) {
        SCOPED_TRACE(std::string(c.writer) + " " + std::to_string(c.width) + " x " +
                     std::to_string(c.height));
        // The full picture is allocated even for refused sizes: 30001 x 1 is 90003 bytes.
        const Picture picture = pattern(c.width, c.height);
        const std::string path = folder.file("refused");
        IflDest* dest = IFL_OpenFileDest(path.c_str(), 1000, nullptr);
        ASSERT_NE(dest, nullptr);
        std::vector<uint8_t> expected;
        EXPECT_EQ(writer(c.writer).write(dest, picture, expected), IFL_ERROR);
        char reason[512] = "";
        EXPECT_EQ(IFL_GetLastError(reason, sizeof reason), IFL_ERROR_TOO_LARGE);
        // The size is written as "width x height", so 16001 x 2 must appear as "16001 x 2".
        const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        EXPECT_NE(std::string(reason).find(size), std::string::npos) << reason;
        EXPECT_NE(std::string(reason).find(c.limit), std::string::npos) << reason;
        // The destination knows the file is incomplete.
        EXPECT_EQ(IFL_CloseDest(dest), IFL_ERROR);
    }
    // The largest sides a PCX and a TGA hold are written.
    for (const TooLarge& c : {TooLarge{"PCX", 32766, 1, ""}, TooLarge{"PCX", 1, 32768, ""},
                              TooLarge{"TGA", 65535, 1, ""}}) {
        SCOPED_TRACE(std::string(c.writer) + " at its limit");
        const Picture picture = pattern(c.width, c.height);
        const std::string path = folder.file("limit");
        IflDest* dest = IFL_OpenFileDest(path.c_str(), 1000, nullptr);
        ASSERT_NE(dest, nullptr);
        std::vector<uint8_t> expected;
        EXPECT_EQ(writer(c.writer).write(dest, picture, expected), 0);
        EXPECT_EQ(IFL_CloseDest(dest), 0);
    }
}

// 200 x 100 is well inside the 16000-pixel policy, so only the shrunken pixel cache can refuse
// this PSD.
TEST(WriteLargePictures, APsdTheMagickPixelCacheCannotHoldFailsCleanly) {
    const Folder folder;
    const Picture picture = pattern(200, 100);
    std::vector<uint8_t> expected;
    // A first write starts MagickCore, so that its limits can be lowered.
    IflDest* first = IFL_OpenFileDest(folder.file("first.psd").c_str(), 1000, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(writer("PSD").write(first, picture, expected), 0);
    ASSERT_EQ(IFL_CloseDest(first), 0);

    // Created after the first write and kept until the end of the test, so it covers both the
    // second write and the close.
    const orvantix::imagelib::test::TinyPixelCache cache;
    IflDest* dest = IFL_OpenFileDest(folder.file("cache.psd").c_str(), 1000, nullptr);
    ASSERT_NE(dest, nullptr);
    EXPECT_EQ(writer("PSD").write(dest, picture, expected), IFL_ERROR);
    char reason[512] = "";
    EXPECT_EQ(IFL_GetLastError(reason, sizeof reason), IFL_ERROR_TOO_LARGE);
    // The message must give the picture's size and name ImageMagick as the limit.
    EXPECT_NE(std::string(reason).find("200 x 100 pixels, too large for ImageMagick"),
              std::string::npos)
        << reason;
    EXPECT_EQ(IFL_CloseDest(dest), IFL_ERROR);
}

}  // namespace
