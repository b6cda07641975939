// Every writer, the way Save As calls it, read back by a decoder that is not ours (netpbm,
// libjpeg's djpeg, libtiff's tiff2rgba, ImageMagick through libwmf, emf2svg) and compared.
#include <orvantix/ifl.h>

#include "support/command_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A packed RGB image: three bytes a pixel, rows from top to bottom with no padding, so each row is
// width * 3 bytes.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;

    // Returns the first byte of pixel (x, y); for the 37 x 23 pattern, pixel(0, 22) is byte 22 *
    // 37 * 3 = 2442, the start of the last row.
    const uint8_t* pixel(int32_t x, int32_t y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
};

// No symmetry to hide a flip, a mirror or swapped channels: red follows x, green y, blue a
// different mix of both (smooth, so JPEG keeps it), and the top-left corner is pure red. 37 columns make every row's byte count
// odd, so DIB padding shows too.
Picture testPattern() {
    Picture picture{37, 23, {}};
    picture.rgb.resize(std::size_t(picture.width) * picture.height * 3);
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x) {
            uint8_t* p = &picture.rgb[(std::size_t(y) * picture.width + x) * 3];
            // Red runs from 0 at x = 0 to 255 at x = 36; x = 18 gives 18 * 255 / 36 = 127.
            p[0] = static_cast<uint8_t>(x * 255 / (picture.width - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (picture.height - 1));
            // The divisor is 36 + 2 * 22 = 80, the largest value of x + 2 * y, so blue reaches 255
            // only at the bottom-right pixel.
            p[2] = static_cast<uint8_t>((x + 2 * y) * 255 / (picture.width - 1 + 2 * (picture.height - 1)));
        }
    // The formulas leave pixel (0, 0) black, so the corner is set by hand.
    picture.rgb[0] = 255;
    picture.rgb[1] = 0;
    picture.rgb[2] = 0;
    return picture;
}

// Parses binary PPM (P6, maxval 255) as the decoders print it.
bool parsePpm(const std::string& data, Picture& picture) {
    std::istringstream in(data);
    std::string magic;
    int maxValue = 0;
    in >> magic >> picture.width >> picture.height >> maxValue;
    // The reads above skip whitespace between fields; a failed read leaves a zero field or the
    // wrong magic, which this check rejects.
    if (magic != "P6" || maxValue != 255 || picture.width <= 0 || picture.height <= 0)
        return false;
    // Consumes the single whitespace byte after maxval, so the next byte read is the first sample.
    in.get();
    picture.rgb.resize(std::size_t(picture.width) * picture.height * 3);
    in.read(reinterpret_cast<char*>(picture.rgb.data()), std::streamsize(picture.rgb.size()));
    // True only if the whole raster arrived; any bytes after it are ignored.
    return in.gcount() == std::streamsize(picture.rgb.size());
}

using orvantix::test::runCommand;

class TemporaryFolder {
public:
    TemporaryFolder() {
        char name[] = "/tmp/orvantix-write-XXXXXX";
        // mkdtemp rewrites the XXXXXX in its argument and creates the folder, so the template must
        // be a writable array rather than a literal.
        m_path = mkdtemp(name);
    }
    ~TemporaryFolder() {
        chmod(m_path.c_str(), 0755);
        // Removes the folder, and everything the tests left in it, through the shell.
        std::system(("rm -rf '" + m_path + "'").c_str());
    }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Grey comes from the library's own conversion, so the expected grey and the grey handed to a
// writer are the same bytes.
std::vector<uint8_t> greyOf(const Picture& picture) {
    std::vector<uint8_t> grey(std::size_t(picture.width) * picture.height);
    EXPECT_EQ(IFL_ImageToGrayScale8Bit(picture.rgb.data(), picture.width, picture.height, 3,
                                       picture.width * 3, grey.data(), picture.width, 0),
              0);
    return grey;
}

// What each writer call hands back for comparison: the RGB the decoded file must show.
using WriteCall = std::function<int(IflDest*, const Picture&, Picture& expected)>;

int writeBmp(IflDest* dest, const Picture& p, Picture& expected) {
    expected = p;
    // A lossless 24-bit write: the decoded file must match the input exactly, so expected is the
    // input itself.
    return IFL_WriteBMP(dest, p.rgb.data(), p.width, p.height, 24, p.width * 3, nullptr, 0, 0, 0);
}

int writePpm(IflDest* dest, const Picture& p, Picture& expected) {
    expected = p;
    return IFL_WritePNM(dest, p.rgb.data(), p.width, p.height, 24, p.width * 3, 255, 0);
}

int writePcx(IflDest* dest, const Picture& p, Picture& expected) {
    expected = p;
    std::vector<uint8_t> work(p.rgb.size());
    // The work buffer, like those of PSD, TGA and TIFF, is as large as the picture.
    return IFL_WritePCX(dest, p.rgb.data(), p.width, p.height, 24, p.width * 3, work.data(), 0, 0);
}

int writePsd(IflDest* dest, const Picture& p, Picture& expected) {
    expected = p;
    std::vector<uint8_t> work(p.rgb.size());
    return IFL_WritePSD(dest, p.rgb.data(), p.width, p.height, 24, p.width * 3, work.data(), 0);
}

int writeTga(IflDest* dest, const Picture& p, Picture& expected) {
    expected = p;
    std::vector<uint8_t> work(p.rgb.size());
    return IFL_WriteTGA(dest, p.rgb.data(), p.width, p.height, 24, p.width * 3, work.data(), 0, 0);
}

int writeTiff(IflDest* dest, const Picture& p, Picture& expected) {
    expected = p;
    std::vector<uint8_t> work(p.rgb.size());
    // Compression 1 gives uncompressed RGB, as TiffIsUncompressedRgbForCompressionOne checks.
    return IFL_WriteTIFF(dest, p.rgb.data(), p.width, p.height, 24, p.width * 3, work.data(), 1,
                         0, 0);
}

int writeJpeg(IflDest* dest, const Picture& p, Picture& expected) {
    expected = p;
    // Quality 95 is lossy, which is why the JPEG case in kWriters allows a mean difference of 2.
    return IFL_WriteJPG(dest, p.rgb.data(), p.width, p.height, 24, p.width * 3, 95, 0, 0);
}

// The writer receives rows bottom to top; Save As hands it a flipped copy.
int writePng(IflDest* dest, const Picture& p, Picture& expected) {
    expected = p;
    Picture flipped = p;
    // Flipping in place turns the top-down rows into the bottom-up order the writer expects.
    EXPECT_EQ(IFL_VerticalFlipImage(flipped.rgb.data(), p.width * 3, p.height), 0);
    return IFL_WritePNG(dest, flipped.rgb.data(), p.width, p.height, p.width * 3, 8, nullptr, 0,
                        2, 0, 0, 0);
}

// The same rows without the copy: the last row first, stepping back a row at a time.
int writePngSteppingBack(IflDest* dest, const Picture& p, Picture& expected) {
    expected = p;
    const int rowBytes = p.width * 3;
    // For the 37-pixel pattern the stride is -111: row k is read from byte 2442 - 111 * k, so the
    // last row comes first and row 22 starts at byte 0, the top row.
    return IFL_WritePNG(dest, p.pixel(0, p.height - 1), p.width, p.height, -rowBytes, 8, nullptr, 0, 2, 0, 0, 0);
}

int writeGif(IflDest* dest, const Picture& p, Picture& expected) {
    std::vector<uint8_t> indices(std::size_t(p.width) * p.height);
    std::vector<uint8_t> palette(256 * 3);
    // Quantizes to at most 256 palette entries with one index byte a pixel; a count that is not
    // positive fails the expectation below.
    const int colours = IFL_QuantizeRGBTo8Bit(p.rgb.data(), p.width, p.height, p.width * 3,
                                              indices.data(), p.width, 256, palette.data(), 0,
                                              20, 0);
    EXPECT_GT(colours, 0);
    // Expected is rebuilt from the palette, so colour lost to quantizing is not charged to the
    // writer and the tolerance can stay 0.
    expected = p;
    for (std::size_t i = 0; i < indices.size(); ++i)
        for (int c = 0; c < 3; ++c)
            expected.rgb[3 * i + c] = palette[3 * indices[i] + c];
    return IFL_WriteGIF(dest, indices.data(), p.width, p.height, p.width, 0, -1, 8,
                        palette.data(), 0);
}

Picture greyPicture(const Picture& p, const std::vector<uint8_t>& grey) {
    // Each grey byte is copied into all three channels, the way ppmtoppm widens PGM and PBM to P6.
    Picture picture{p.width, p.height, std::vector<uint8_t>(p.rgb.size())};
    for (std::size_t i = 0; i < grey.size(); ++i)
        picture.rgb[3 * i] = picture.rgb[3 * i + 1] = picture.rgb[3 * i + 2] = grey[i];
    return picture;
}

int writePgm(IflDest* dest, const Picture& p, Picture& expected) {
    const std::vector<uint8_t> grey = greyOf(p);
    expected = greyPicture(p, grey);
    return IFL_WritePNM(dest, grey.data(), p.width, p.height, 8, p.width, 255, 0);
}

std::vector<uint8_t> thresholded(const std::vector<uint8_t>& grey, int level) {
    std::vector<uint8_t> bits(grey.size());
    // Only values strictly above the level become white: with 127, grey 127 turns black and grey
    // 128 turns white.
    for (std::size_t i = 0; i < grey.size(); ++i)
        bits[i] = grey[i] > level ? 255 : 0;
    return bits;
}

int writePbm(IflDest* dest, const Picture& p, Picture& expected) {
    const std::vector<uint8_t> grey = greyOf(p);
    std::vector<uint8_t> bits(grey.size());
    // The library's conversion, at the same level 127, makes the bits the writer gets, while
    // expected uses thresholded, so the two must agree.
    EXPECT_EQ(IFL_GrayscaleTo1Bit(grey.data(), p.width, p.height, p.width, bits.data(), p.width,
                                  0, 127, 0),
              0);
    expected = greyPicture(p, thresholded(grey, 127));
    return IFL_WritePNM(dest, bits.data(), p.width, p.height, 1, p.width, 255, 0);
}

int writeWbmp(IflDest* dest, const Picture& p, Picture& expected) {
    const std::vector<uint8_t> grey = greyOf(p);
    expected = greyPicture(p, thresholded(grey, 127));
    // The writer is handed grey rather than bits and does its own thresholding, which must match
    // thresholded at 127.
    return IFL_WriteWBMP(dest, grey.data(), p.width, p.height, p.width, 0);
}

int writeEmf(IflDest* dest, const Picture& p, Picture& expected) {
    expected = p;
    // The argument before the last picks the kind: 1 here for EMF and 0 below for WMF;
    // BadArgumentsAreRefusedWithAReason shows that 2 is refused.
    return IFL_WriteRGBToMetafile(dest, p.rgb.data(), p.width, p.height, p.width * 3, 1, 0);
}

int writeWmf(IflDest* dest, const Picture& p, Picture& expected) {
    expected = p;
    return IFL_WriteRGBToMetafile(dest, p.rgb.data(), p.width, p.height, p.width * 3, 0, 0);
}

// Pairs one writer with one outside decoder and the differences allowed between them.
struct WriterCase {
    const char* name;
    WriteCall write;
    const char* extension;
    // Shell command printing the file (%s) as binary PPM.
    const char* decoder;
    int tolerance;         // largest difference allowed in any sample
    double meanTolerance;  // largest mean difference over all samples
};

// A writer may appear more than once with another decoder; each case writes pattern.<extension>,
// overwriting the file of an earlier case with the same extension. JPEG's per-sample limit of 255
// lets any single sample differ, so only its mean of 2.0 counts. ppmtoppm turns the PBM and PGM
// that some decoders print into the P6 that parsePpm needs. In the EMF command, cut -c8- drops the
// 7 characters of "base64," and leaves the embedded PNG data.
const WriterCase kWriters[] = {
    {"BMP", writeBmp, "bmp", "bmptopnm %s 2>/dev/null | ppmtoppm", 0, 0.0},
    {"GIF", writeGif, "gif", "giftopnm %s | ppmtoppm", 0, 0.0},
    {"JPEG", writeJpeg, "jpg", "djpeg -ppm %s", 255, 2.0},
    {"PNG", writePng, "png", "pngtopnm %s | ppmtoppm", 0, 0.0},
    {"PNG stepping back", writePngSteppingBack, "png", "pngtopnm %s | ppmtoppm", 0, 0.0},
    {"PCX", writePcx, "pcx", "pcxtoppm %s", 0, 0.0},
    {"TIFF", writeTiff, "tif", "tifftopnm %s 2>/dev/null | ppmtoppm", 0, 0.0},
    // No other packaged decoder reads PSD; ImageMagick's reader is not the code that wrote it.
    {"PSD", writePsd, "psd", "/usr/bin/convert %s[0] -depth 8 ppm:-", 0, 0.0},
    {"TGA", writeTga, "tga", "tgatoppm %s", 0, 0.0},
    {"PPM", writePpm, "ppm", "ppmtoppm < %s", 0, 0.0},
    {"PGM", writePgm, "pgm", "ppmtoppm < %s", 0, 0.0},
    {"PBM", writePbm, "pbm", "ppmtoppm < %s", 0, 0.0},
    {"WBMP", writeWbmp, "wbmp", "wbmptopbm %s | ppmtoppm", 0, 0.0},
    {"EMF", writeEmf, "emf",
     "emf2svg-conv -i %s -o %s.svg && grep -o 'base64,[^\"]*' %s.svg | cut -c8- | base64 -d | "
     "pngtopnm | ppmtoppm",
     0, 0.0},
    {"WMF", writeWmf, "wmf", "/usr/bin/convert -density 96 %s -depth 8 ppm:-", 0, 0.0},
    // A second decoder for the types written without a library.
    {"BMP by GraphicsMagick", writeBmp, "bmp", "gm convert %s -depth 8 ppm:-", 0, 0.0},
    {"PCX by GraphicsMagick", writePcx, "pcx", "gm convert %s -depth 8 ppm:-", 0, 0.0},
    {"TGA by GraphicsMagick", writeTga, "tga", "gm convert %s -depth 8 ppm:-", 0, 0.0},
    {"WBMP by GraphicsMagick", writeWbmp, "wbmp", "gm convert %s -depth 8 ppm:-", 0, 0.0},
};

// Replaces each %s with the path in single quotes, so ppmtoppm < %s becomes ppmtoppm <
// '<folder>/pattern.ppm'; all three %s in the EMF command get the path.
std::string decoderCommand(const char* pattern, const std::string& path) {
    std::string command;
    for (const char* p = pattern; *p != '\0'; ++p) {
        // Reading p[1] stays in bounds even for a trailing %, since it is then the terminating
        // NUL.
        if (p[0] == '%' && p[1] == 's') {
            command += "'" + path + "'";
            // Skips the s; the loop's own increment then moves past it.
            ++p;
        } else {
            command += *p;
        }
    }
    return command;
}

TEST(WriteFormats, EveryWriterIsReadBackUprightByAnotherDecoder) {
    const TemporaryFolder folder;
    const Picture pattern = testPattern();
    for (const WriterCase& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        const std::string path = folder.file(std::string("pattern.") + writer.extension);
        IflDest* dest = IFL_OpenFileDest(path.c_str(), 1000, nullptr);
        ASSERT_NE(dest, nullptr);
        Picture expected;
        // EXPECT rather than ASSERT, so a failed write still reaches the decoder; the message
        // carries the library's last error code.
        EXPECT_EQ(writer.write(dest, pattern, expected), 0) << IFL_GetLastError(nullptr, 0);
        // Closing must succeed before the decoder runs, since the close flushes the buffered bytes
        // into the file.
        ASSERT_EQ(IFL_CloseDest(dest), 0);

        Picture decoded;
        ASSERT_TRUE(parsePpm(runCommand(decoderCommand(writer.decoder, path)), decoded))
            << "the decoder could not read " << path;
        // The sizes must match before the sample loop, which indexes decoded by expected's size.
        ASSERT_EQ(decoded.width, expected.width);
        ASSERT_EQ(decoded.height, expected.height);
        int worst = 0;
        std::size_t worstAt = 0;
        double total = 0.0;
        // Finds the largest absolute difference over every sample and where it lies, and sums all
        // differences for the mean.
        for (std::size_t i = 0; i < expected.rgb.size(); ++i) {
            const int difference = std::abs(int(decoded.rgb[i]) - int(expected.rgb[i]));
            total += difference;
            if (difference > worst) {
                worst = difference;
                worstAt = i;
            }
        }
        // worstAt counts samples: worstAt / 3 is the pixel, split into x and y by the width, and
        // worstAt % 3 is the channel. Sample 115 of the 37-wide pattern is pixel 38, so x 1, y 1,
        // channel 1.
        EXPECT_LE(worst, writer.tolerance)
            << "pixel " << worstAt / 3 % expected.width << ", " << worstAt / 3 / expected.width
            << " channel " << worstAt % 3;
        // JPEG smears single pixels, but a flip or swapped channels moves the mean far.
        EXPECT_LE(total / double(expected.rgb.size()), writer.meanTolerance);
    }
}

// Headers the callers and other programs rely on.
TEST(WriteFormats, FilesCarryTheExpectedKind) {
    const TemporaryFolder folder;
    const Picture pattern = testPattern();
    struct Expectation {
        const char* name;
        WriteCall write;
        const char* extension;
        // A std::string with an explicit length keeps the NUL bytes some headers start with; a
        // bare literal would stop at the first NUL.
        std::string start;  // the first bytes of the file
    };
    const Expectation expectations[] = {
        {"BMP is 24-bit with a 40-byte header", writeBmp, "bmp", std::string("BM")},
        {"PBM is raw", writePbm, "pbm", "P4"},
        {"PGM is raw", writePgm, "pgm", "P5"},
        {"PPM is raw", writePpm, "ppm", "P6"},
        {"JPEG is JFIF", writeJpeg, "jpg", "\xFF\xD8\xFF\xE0"},
        {"WMF is placeable", writeWmf, "wmf", "\xD7\xCD\xC6\x9A"},
        {"EMF starts with its header record", writeEmf, "emf", std::string("\x01\0\0\0", 4)},
        {"TGA is uncompressed true colour without an ID or colour map", writeTga, "tga",
         std::string("\0\0\x02", 3)},
        {"PCX is version 5, run-length encoded, 8 bits a plane", writePcx, "pcx",
         "\x0A\x05\x01\x08"},
        {"WBMP is type 0 with its width and height", writeWbmp, "wbmp",
         std::string("\0\0\x25\x17", 4)},
    };
    for (const Expectation& expectation : expectations) {
        SCOPED_TRACE(expectation.name);
        // Every file stays in the folder as kind.<extension>, and the checks after the loop read
        // the BMP, TGA and PCX files written here.
        const std::string path = folder.file(std::string("kind.") + expectation.extension);
        IflDest* dest = IFL_OpenFileDest(path.c_str(), 1000, nullptr);
        ASSERT_NE(dest, nullptr);
        Picture expected;
        ASSERT_EQ(expectation.write(dest, pattern, expected), 0);
        ASSERT_EQ(IFL_CloseDest(dest), 0);
        std::ifstream file(path, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // substr(0, n) never throws; a file shorter than the header gives a shorter string and a
        // failed comparison.
        EXPECT_EQ(content.substr(0, expectation.start.size()), expectation.start);
    }
    // BMP: 14-byte file header, then biSize 40 and biBitCount 24.
    const std::string path = folder.file("kind.bmp");
    std::ifstream file(path, std::ios::binary);
    std::string bmp((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(bmp.size(), 30u);
    // Only the low byte of each little-endian field is checked; 40 and 24 both fit in it.
    EXPECT_EQ(uint8_t(bmp[14]), 40);
    EXPECT_EQ(uint8_t(bmp[28]), 24);
    // TGA: 24 bits, the first row at the top (descriptor bit 5), as it has always been written.
    std::ifstream tgaFile(folder.file("kind.tga"), std::ios::binary);
    std::string tga((std::istreambuf_iterator<char>(tgaFile)), std::istreambuf_iterator<char>());
    // 18 header bytes plus 37 * 23 * 3 = 2553 raw samples, 2571 in all: nothing is compressed and
    // nothing sits between the header and the pixels.
    ASSERT_EQ(tga.size(), 18u + 37 * 23 * 3);
    EXPECT_EQ(uint8_t(tga[16]), 24);
    EXPECT_EQ(uint8_t(tga[17]), 0x20);
    // PCX: three planes, each row of a plane an even number of bytes (37 pixels take 38).
    std::ifstream pcxFile(folder.file("kind.pcx"), std::ios::binary);
    std::string pcx((std::istreambuf_iterator<char>(pcxFile)), std::istreambuf_iterator<char>());
    ASSERT_GT(pcx.size(), 128u);
    EXPECT_EQ(uint8_t(pcx[65]), 3);
    // The bytes per plane line are a little-endian 16-bit field at offsets 66 and 67.
    EXPECT_EQ(uint8_t(pcx[66]) | uint8_t(pcx[67]) << 8, 38);
}

TEST(WriteFormats, JpegIsByteForByteWhatCjpegMakesAtTheSameQuality) {
    const TemporaryFolder folder;
    const Picture pattern = testPattern();
    // The two extremes and two middle qualities, each compared byte for byte with cjpeg.
    for (int quality : {1, 50, 95, 100}) {
        SCOPED_TRACE(quality);
        const std::string ours = folder.file("ours.jpg");
        IflDest* dest = IFL_OpenFileDest(ours.c_str(), 1000, nullptr);
        ASSERT_NE(dest, nullptr);
        ASSERT_EQ(IFL_WriteJPG(dest, pattern.rgb.data(), pattern.width, pattern.height, 24,
                               pattern.width * 3, quality, 0, 0),
                  0);
        ASSERT_EQ(IFL_CloseDest(dest), 0);
        const std::string ppm = folder.file("pattern.ppm");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before cjpeg reads it.
        std::ofstream(ppm, std::ios::binary)
            << "P6\n" << pattern.width << " " << pattern.height << "\n255\n"
            << std::string(pattern.rgb.begin(), pattern.rgb.end());
        // cat brings our file into a string the same way cjpeg's output arrives, so both sides
        // compare as raw bytes.
        EXPECT_EQ(runCommand("cat '" + ours + "'"),
                  runCommand("cjpeg -quality " + std::to_string(quality) + " '" + ppm + "'"));
    }
}

TEST(WriteFormats, TiffIsUncompressedRgbForCompressionOne) {
    const TemporaryFolder folder;
    const Picture pattern = testPattern();
    const std::string path = folder.file("plain.tif");
    IflDest* dest = IFL_OpenFileDest(path.c_str(), 1000, nullptr);
    ASSERT_NE(dest, nullptr);
    Picture expected;
    ASSERT_EQ(writeTiff(dest, pattern, expected), 0);
    ASSERT_EQ(IFL_CloseDest(dest), 0);
    // 2>&1 keeps tiffinfo's warnings in the text that the searches and failure messages show.
    const std::string info = runCommand("tiffinfo '" + path + "' 2>&1");
    EXPECT_NE(info.find("Compression Scheme: None"), std::string::npos) << info;
    EXPECT_NE(info.find("Photometric Interpretation: RGB"), std::string::npos) << info;
    EXPECT_NE(info.find("Bits/Sample: 8"), std::string::npos) << info;
}

// Save As steps back through the picture's own rows instead of writing a flipped copy: the
// file must not change by a byte, plain or interlaced.
TEST(WriteFormats, PngRowsSteppingBackWriteTheFileOfAFlippedCopy) {
    const TemporaryFolder folder;
    const Picture pattern = testPattern();
    Picture flipped = pattern;
    ASSERT_EQ(IFL_VerticalFlipImage(flipped.rgb.data(), pattern.width * 3, pattern.height), 0);
    const int rowBytes = pattern.width * 3;
    for (int interlaced : {0, 1}) {
        SCOPED_TRACE(interlaced);
        // Captures interlaced by reference, so each call writes with the current loop value; it
        // returns the file's bytes.
        const auto written = [&](const char* name, const uint8_t* pixels, int stride) {
            const std::string path = folder.file(name);
            IflDest* dest = IFL_OpenFileDest(path.c_str(), 1000, nullptr);
            EXPECT_NE(dest, nullptr);
            EXPECT_EQ(
                IFL_WritePNG(dest, pixels, pattern.width, pattern.height, stride, 8, nullptr, 0, 2, interlaced, 0, 0),
                0);
            EXPECT_EQ(IFL_CloseDest(dest), 0);
            return runCommand("cat '" + path + "'");
        };
        const std::string fromCopy = written("copy.png", flipped.rgb.data(), rowBytes);
        // Without this check, two empty results would compare equal.
        ASSERT_FALSE(fromCopy.empty());
        // Uses the same 2442-byte start and -111 stride as writePngSteppingBack.
        EXPECT_TRUE(written("stepped.png", pattern.pixel(0, pattern.height - 1), -rowBytes) == fromCopy);
    }
}

TEST(WriteFormats, AFullDiskIsNamedAndNothingIsPrinted) {
    // /dev/full accepts the open and fails every write with ENOSPC. The small picture fails
    // when the close flushes the buffer; the noisy one, larger than the buffer in every type,
    // in the middle of the codec libraries' own writing.
    Picture noise{400, 300, std::vector<uint8_t>(400 * 300 * 3)};
    uint32_t state = 12345;
    for (uint8_t& sample : noise.rgb) {
        // A fixed seed makes the noise, and so each failing write, repeat exactly.
        state = state * 1103515245u + 12345u;
        sample = static_cast<uint8_t>(state >> 24);
    }
    for (const WriterCase& writer : kWriters) {
        // The list copies both pictures; the trace names each case by its width, 37 or 400.
        for (const Picture& pattern : {testPattern(), noise}) {
            SCOPED_TRACE(std::string(writer.name) + " " + std::to_string(pattern.width));
            IflDest* dest = IFL_OpenFileDest("/dev/full", 1000, nullptr);
            ASSERT_NE(dest, nullptr);
            // The codec libraries print to file descriptor 2 themselves unless told not to.
            testing::internal::CaptureStderr();
            Picture expected;
            const int written = writer.write(dest, pattern, expected);
            const int closed = IFL_CloseDest(dest);
            char reason[256];
            EXPECT_TRUE(written == IFL_ERROR || closed == IFL_ERROR);
            // Whichever call failed, the last error is read once, after the close, and must still
            // be the write error.
            EXPECT_EQ(IFL_GetLastError(reason, sizeof reason), IFL_ERROR_WRITE);
            EXPECT_NE(std::string(reason).find("/dev/full: the disk is full"), std::string::npos)
                << reason;
            // GetCapturedStderr also ends the capture begun above, so each case needs its own
            // CaptureStderr.
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        }
    }
}

TEST(WriteFormats, AFolderThatTakesNoFilesIsReportedWithItsReason) {
    const TemporaryFolder folder;
    // Permissions do not stop root; /proc takes no new files from anyone.
    std::string target = folder.path() + "/locked";
    if (geteuid() == 0) {
        target = "/proc/orvantix-write-test";
    } else {
        // Mode 0555 lets the folder be read and entered but not written, so creating out.bmp
        // inside it fails.
        mkdir(target.c_str(), 0555);
    }
    const std::string path = target + "/out.bmp";
    EXPECT_EQ(IFL_OpenFileDest(path.c_str(), 1000, nullptr), nullptr);
    char reason[256];
    EXPECT_EQ(IFL_GetLastError(reason, sizeof reason), IFL_ERROR_OPEN);
    // The reason must name the full path that could not be opened.
    EXPECT_NE(std::string(reason).find(path), std::string::npos) << reason;
}

TEST(WriteFormats, OpenTakesTheNameUpToItsNulWithinTheField) {
    const TemporaryFolder folder;
    std::string field = folder.file("field.ppm");
    field.push_back('\0');
    field.append("ignored after the NUL");
    // The length passed covers the NUL and the text after it; only the part before the NUL names
    // the file.
    IflDest* dest = IFL_OpenFileDest(field.c_str(), int(field.size()), nullptr);
    ASSERT_NE(dest, nullptr);
    EXPECT_EQ(IFL_CloseDest(dest), 0);
    struct stat status {};
    // The file exists under the name before the NUL, which shows the tail was dropped.
    EXPECT_EQ(stat(folder.file("field.ppm").c_str(), &status), 0);
}

TEST(WriteFormats, BadArgumentsAreRefusedWithAReason) {
    const TemporaryFolder folder;
    const Picture p = testPattern();
    // The lambdas capture dest by reference, so each one sees the destination opened for it in the
    // loop below.
    IflDest* dest = nullptr;
    std::vector<uint8_t> palette(768);
    struct BadCall {
        const char* name;
        std::function<int()> call;
        int error;
        // False where the call never touches the open destination, so closing it still succeeds.
        bool spoilsTheFile = true;
    };
    const BadCall calls[] = {
        {"no destination", [&] { return IFL_WriteBMP(nullptr, p.rgb.data(), p.width, p.height, 24, p.width * 3, nullptr, 0, 0, 0); }, IFL_ERROR_ARGUMENT, false},
        {"no pixels", [&] { return IFL_WriteJPG(dest, nullptr, p.width, p.height, 24, p.width * 3, 90, 0, 0); }, IFL_ERROR_ARGUMENT},
        {"short rows", [&] { return IFL_WriteTIFF(dest, p.rgb.data(), p.width, p.height, 24, p.width * 3 - 1, nullptr, 1, 0, 0); }, IFL_ERROR_ARGUMENT},
        {"zero width", [&] { return IFL_WritePNG(dest, p.rgb.data(), 0, p.height, p.width * 3, 8, nullptr, 0, 2, 0, 0, 0); }, IFL_ERROR_TOO_LARGE},
        {"negative height", [&] { return IFL_WritePCX(dest, p.rgb.data(), p.width, -2, 24, p.width * 3, nullptr, 0, 0); }, IFL_ERROR_TOO_LARGE},
        {"8-bit BMP", [&] { return IFL_WriteBMP(dest, p.rgb.data(), p.width, p.height, 8, p.width * 3, nullptr, 0, 0, 0); }, IFL_ERROR_ARGUMENT},
        {"short rows stepping back", [&] { return IFL_WritePNG(dest, p.pixel(0, p.height - 1), p.width, p.height, -(p.width * 3 - 1), 8, nullptr, 0, 2, 0, 0, 0); }, IFL_ERROR_ARGUMENT},
        {"16-bit PNG", [&] { return IFL_WritePNG(dest, p.rgb.data(), p.width, p.height, p.width * 3, 16, nullptr, 0, 2, 0, 0, 0); }, IFL_ERROR_ARGUMENT},
        {"PNM of 4 bits", [&] { return IFL_WritePNM(dest, p.rgb.data(), p.width, p.height, 4, p.width * 3, 255, 0); }, IFL_ERROR_ARGUMENT},
        {"PNM of maxval 65535", [&] { return IFL_WritePNM(dest, p.rgb.data(), p.width, p.height, 24, p.width * 3, 65535, 0); }, IFL_ERROR_ARGUMENT},
        {"GIF without palette", [&] { return IFL_WriteGIF(dest, p.rgb.data(), p.width, p.height, p.width, 0, -1, 8, nullptr, 0); }, IFL_ERROR_ARGUMENT},
        {"GIF transparent index outside", [&] { return IFL_WriteGIF(dest, p.rgb.data(), p.width, p.height, p.width, 0, 2, 1, palette.data(), 0); }, IFL_ERROR_ARGUMENT},
        {"unknown TIFF compression", [&] { return IFL_WriteTIFF(dest, p.rgb.data(), p.width, p.height, 24, p.width * 3, nullptr, 4242, 0, 0); }, IFL_ERROR_ARGUMENT},
        {"metafile kind 2", [&] { return IFL_WriteRGBToMetafile(dest, p.rgb.data(), p.width, p.height, p.width * 3, 2, 0); }, IFL_ERROR_ARGUMENT},
        {"no close target", [&] { return IFL_CloseDest(nullptr); }, IFL_ERROR_ARGUMENT, false},
    };
    for (const BadCall& bad : calls) {
        SCOPED_TRACE(bad.name);
        // A fresh destination for each call, since a refused call leaves its file unusable.
        dest = IFL_OpenFileDest(folder.file("bad.bin").c_str(), 1000, nullptr);
        ASSERT_NE(dest, nullptr);
        EXPECT_EQ(bad.call(), IFL_ERROR);
        char reason[256];
        EXPECT_EQ(IFL_GetLastError(reason, sizeof reason), bad.error);
        // Every refusal must also leave a non-empty reason.
        EXPECT_GT(std::string(reason).size(), 0u);
        // A file that took a refused call is not complete, and closing it says so.
        EXPECT_EQ(IFL_CloseDest(dest), bad.spoilsTheFile ? IFL_ERROR : 0);
    }
    EXPECT_EQ(IFL_OpenFileDest(nullptr, 1000, nullptr), nullptr);
    int options = 1;
    // An options pointer, here pointing to 1, is refused with an argument error.
    EXPECT_EQ(IFL_OpenFileDest(folder.file("x").c_str(), 1000, &options), nullptr);
    // A null buffer of size 0 still yields the error code.
    EXPECT_EQ(IFL_GetLastError(nullptr, 0), IFL_ERROR_ARGUMENT);
}

TEST(WriteFormats, OversizedPicturesGetAClearRefusalFromFormatsWithSmallFields) {
    // A 40000 x 1 strip: too wide for a WMF's 16-bit fields; fine for an EMF.
    const TemporaryFolder folder;
    // 40000 mid-grey pixels in a single row.
    std::vector<uint8_t> strip(40000 * 3, 128);
    IflDest* dest = IFL_OpenFileDest(folder.file("wide.wmf").c_str(), 1000, nullptr);
    ASSERT_NE(dest, nullptr);
    EXPECT_EQ(IFL_WriteRGBToMetafile(dest, strip.data(), 40000, 1, 40000 * 3, 0, 0), IFL_ERROR);
    EXPECT_EQ(IFL_GetLastError(nullptr, 0), IFL_ERROR_UNSUPPORTED);
    // The refused write spoils the file: closing fails too and keeps the unsupported error as the
    // last one.
    EXPECT_EQ(IFL_CloseDest(dest), IFL_ERROR);
    EXPECT_EQ(IFL_GetLastError(nullptr, 0), IFL_ERROR_UNSUPPORTED);
    dest = IFL_OpenFileDest(folder.file("wide.emf").c_str(), 1000, nullptr);
    ASSERT_NE(dest, nullptr);
    EXPECT_EQ(IFL_WriteRGBToMetafile(dest, strip.data(), 40000, 1, 40000 * 3, 1, 0), 0);
    EXPECT_EQ(IFL_CloseDest(dest), 0);
}

}  // namespace
