// Bad input gives a clear error (a code and a reason), never a crash and never an
// allocation sized by a lying header: truncation at several points for every format,
// garbage, empty files, impossible sizes in tiny headers, the pixel limit, wrong or missing
// extensions, missing files, folders and misused entry points.
#include "read/format_registry.h"
#include "read_samples.h"

#include <random>

#include <unistd.h>

namespace orvantix::imagelib::readtest {
namespace {

// The file is named "picture" with no extension, so only its bytes can decide the type.
ReadOutcome readBytes(const std::vector<uint8_t>& bytes) {
    TempFolder folder;
    writeBytes(folder / "picture", bytes);
    return readThroughLibrary(folder / "picture");
}

// A clean failure is three things at once: not ok, a code other than IFL_OK, and a non-empty
// reason.
void expectCleanFailure(const ReadOutcome& read) {
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error, IFL_OK);
    EXPECT_FALSE(read.message.empty());
}

// Each format's sample is written whole and then re-read cut to 2, 25, 50 and 80 percent of its
// length.
TEST(ReadMalformed, EveryFormatTruncatedAtSeveralPointsFailsCleanly) {
    const auto table = makers();
    for (const FormatReader& reader : formatReaders()) {
        TempFolder folder;
        const Sample sample = table.at(reader.type)(folder, folder / "whole");
        const std::vector<uint8_t> whole = fileBytes(folder / "whole");
        for (double fraction : {0.02, 0.25, 0.5, 0.8}) {
            SCOPED_TRACE(std::string(reader.name) + " cut to " + std::to_string(fraction));
            // The length is truncated toward zero: a 1000-byte file cut to 0.02 keeps its first 20
            // bytes, and a file under 50 bytes cut to 0.02 keeps none.
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * fraction));
            // Standard error is captured around the read so any message a decoding library prints
            // itself fails the test.
            testing::internal::CaptureStderr();
            const ReadOutcome read = readBytes(cut);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "libraries must stay quiet";
            // A truncated file that still reads must give exactly the sample's picture; a partly
            // filled picture counts as an error.
            if (read.ok) {
                // Only a file whose lost part was a spare copy (a PSD's merged picture after
                // its layers) may still read, and then it must be the whole, right picture.
                EXPECT_EQ(maxDifference(read.picture, sample.expected), 0);
                continue;
            }
            expectCleanFailure(read);
            // Only CORRUPT or FORMAT are accepted for a cut file, so truncation must not surface
            // as, for example, an open or size error.
            EXPECT_TRUE(read.error == IFL_ERROR_CORRUPT || read.error == IFL_ERROR_FORMAT)
                << read.error << ": " << read.message;
        }
    }
}

TEST(ReadMalformed, GarbageAndEmptyFilesAreNotPictures) {
    std::mt19937 random(20261215);
    std::vector<uint8_t> garbage(4096);
    for (uint8_t& b : garbage) b = static_cast<uint8_t>(random());
    garbage[0] = 'x';  // not by chance a signature
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"random bytes", garbage},
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}},
        {"netpbm magic without a separator", {'P', '6', 'x', '1'}},
        {"BMP magic with an unknown header size", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 33, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadOutcome read = readBytes(c.bytes);
        expectCleanFailure(read);
        // Even the case that starts with the BMP magic must stay of unknown type with a FORMAT
        // error, so detection cannot rest on the first two bytes alone.
        EXPECT_EQ(read.type, IFL_TYPE_UNKNOWN);
        EXPECT_EQ(read.error, IFL_ERROR_FORMAT);
    }
}

// ---- tiny headers that claim impossible sizes ---------------------------------------------

uint32_t crc32(const std::vector<uint8_t>& bytes, std::size_t from) {
    // Reflected CRC-32 as PNG chunks carry it, taken over bytes from `from` to the end; every
    // caller passes 0 and a copied range instead.
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is XORed in only after shifting out a 1 bit.
        for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::vector<uint8_t> pngHeader(uint32_t width, uint32_t height) {
    std::vector<uint8_t> f{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    auto be32 = [&](uint32_t v) { f.insert(f.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}); };
    be32(width);
    be32(height);
    f.insert(f.end(), {8, 2, 0, 0, 0});
    // The CRC covers the chunk type and data, which begin at offset 12, after the 8-byte signature
    // and the 4-byte length.
    be32(crc32(std::vector<uint8_t>(f.begin() + 12, f.end()), 0));
    const std::size_t data = f.size() + 4;  // an empty IDAT: libpng stops its header read there
    f.insert(f.end(), {0, 0, 0, 0, 'I', 'D', 'A', 'T'});
    // Here f.size() was 33, so data is 37, just past IDAT's zero length; the CRC therefore covers
    // the four type letters alone.
    be32(crc32(std::vector<uint8_t>(f.begin() + static_cast<std::ptrdiff_t>(data), f.end()), 0));
    return f;
}

// Height is written before width, each as a big-endian 16-bit value.
std::vector<uint8_t> jpegHeader(uint16_t width, uint16_t height) {
    std::vector<uint8_t> f{0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, uint8_t(height >> 8), uint8_t(height),
                           uint8_t(width >> 8), uint8_t(width), 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1,
                           0xFF, 0xDA, 0, 12, 3, 1, 0, 2, 0x11, 3, 0x11, 0, 63, 0};
    // Sixty-four zero bytes follow the scan header, so the file does not end right after it.
    f.resize(f.size() + 64, 0);
    return f;
}

// The size is written twice: once after the signature and again in the block that begins with ','.
std::vector<uint8_t> gifHeader(uint16_t width, uint16_t height) {
    Bytes f;
    f.u8('G').u8('I').u8('F').u8('8').u8('9').u8('a').u16(width).u16(height).u8(0x80).u8(0).u8(0);
    f.u8(0).u8(0).u8(0).u8(255).u8(255).u8(255);
    f.u8(',').u16(0).u16(0).u16(width).u16(height).u8(0).u8(2).u8(2).u8(0x4C).u8(0x01).u8(0);
    return f.data();
}

// Width and height are stored as their 32-bit patterns, so a negative argument would arrive as a
// large unsigned field.
std::vector<uint8_t> bmpHeader(int32_t width, int32_t height) {
    Bytes f;
    f.u8('B').u8('M').u32(70).u32(0).u32(54);
    f.u32(40).u32(static_cast<uint32_t>(width)).u32(static_cast<uint32_t>(height)).u16(1).u16(24);
    f.u32(0).u32(16).u32(2835).u32(2835).u32(0).u32(0);
    f.u32(0).u32(0).u32(0).u32(0);
    return f.data();
}

// The header, entry count, six 12-byte entries and next-IFD offset take 86 bytes, and the padding
// brings the file to 150. The strip offset of 200 therefore lies beyond the file, which leaves a
// size error as the only way to get TOO_LARGE.
std::vector<uint8_t> tiffHeader(uint32_t width, uint32_t height) {
    Bytes f;
    f.u8('I').u8('I').u16(42).u32(8).u16(6);
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) { f.u16(tag).u16(type).u32(1).u32(value); };
    entry(256, 4, width);
    entry(257, 4, height);
    entry(258, 3, 8);
    entry(262, 3, 1);
    entry(273, 4, 200);
    entry(279, 4, 16);
    f.u32(0);
    f.append(std::vector<uint8_t>(64, 0));
    return f.data();
}

// Height precedes width, both big-endian, as in the 14-byte fixed part that comes before them.
std::vector<uint8_t> psdHeader(uint32_t width, uint32_t height) {
    std::vector<uint8_t> f{'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3};
    auto be32 = [&](uint32_t v) { f.insert(f.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}); };
    be32(height);
    be32(width);
    f.insert(f.end(), {0, 8, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    f.resize(f.size() + 64, 0);
    return f;
}

// The characters of `s` become bytes without a terminating NUL.
std::vector<uint8_t> text(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> tgaHeader(uint16_t width, uint16_t height) {
    Bytes f;
    f.u8(0).u8(0).u8(2).u16(0).u16(0).u8(0).u16(0).u16(0).u16(width).u16(height).u8(24).u8(0);
    f.append(std::vector<uint8_t>(64, 0));
    return f.data();
}

// The header stores the last column and row, width - 1 and height - 1. A zero width would
// therefore wrap to 65535, and no case here passes zero.
std::vector<uint8_t> pcxHeader(uint16_t width, uint16_t height) {
    Bytes f;
    f.u8(0x0A).u8(5).u8(1).u8(8).u16(0).u16(0).u16(width - 1).u16(height - 1).u16(72).u16(72);
    f.append(std::vector<uint8_t>(48, 0)).u8(0).u8(3).u16(width).u16(1).u16(0).u16(0);
    f.append(std::vector<uint8_t>(54 + 64, 0));
    return f.data();
}

std::vector<uint8_t> wbmpHeader() {
    // 2^21 x 2^21 in multi-byte integers, one byte of rows.
    return {0, 0, 0x81, 0x80, 0x80, 0x00, 0x81, 0x80, 0x80, 0x00, 0xFF};
}

// A valid one-pixel metafile whose embedded bitmap header is then rewritten to claim a huge size.
std::vector<uint8_t> wmfWithHugeBitmap() {
    Picture one{1, 1, {10, 20, 30}};
    std::vector<uint8_t> f = wmfWithOneBitmap(one);
    // The DIB header sits after placeable header, metafile header, two window records and
    // the STRETCHDIB's own 28 bytes; make it claim 1,000,000 x 1,000,000 pixels.
    const std::size_t dib = 22 + 18 + 10 + 10 + 28;
    // The fields at 92 and 96 are the 4 bytes after the DIB header's own size field and the 4
    // after those.
    for (std::size_t at : {dib + 4, dib + 8}) {
        // 0x000F4240 in little-endian order, the 1,000,000 the comment above names.
        f[at] = 0x40; f[at + 1] = 0x42; f[at + 2] = 0x0F; f[at + 3] = 0x00;
    }
    return f;
}

// Each header carries at most a few bytes of pixel data, so TOO_LARGE can only come from a check
// on the claimed size. The type must still be detected, proving the header was parsed rather than
// rejected as unknown.
TEST(ReadMalformed, ImpossibleSizesInTinyHeadersAreRefusedBeforeAllocating) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int type;
    } cases[] = {
        {"PNG 2^31-1 square", pngHeader(0x7FFFFFFF, 0x7FFFFFFF), IFL_TYPE_PNG},
        {"PNG 1 x 900 million", pngHeader(1, 900000000), IFL_TYPE_PNG},
        {"JPEG 60000 square", jpegHeader(60000, 60000), IFL_TYPE_JPEG},
        {"GIF 65535 square", gifHeader(65535, 65535), IFL_TYPE_GIF},
        {"TIFF 1,000,000 square", tiffHeader(1000000, 1000000), IFL_TYPE_TIFF},
        {"BMP 1,000,000 square", bmpHeader(1000000, 1000000), IFL_TYPE_BMP},
        {"PSD 30000 square", psdHeader(30000, 30000), IFL_TYPE_PSD},
        {"PPM 100000 square", text("P6\n100000 100000\n255\n\x01\x02\x03"), IFL_TYPE_PPM},
        {"PGM 100000 square", text("P5 100000 100000 255\n\x01\x02\x03"), IFL_TYPE_PGM},
        {"PBM 100000 square", text("P4 100000 100000\n\x01\x02\x03"), IFL_TYPE_PBM},
        {"TGA 65535 square", tgaHeader(65535, 65535), IFL_TYPE_TGA},
        {"PCX 65535 square", pcxHeader(65535, 65535), IFL_TYPE_PCX},
        {"WBMP 2^21 square", wbmpHeader(), IFL_TYPE_WBMP},
        {"WMF bitmap 1,000,000 square", wmfWithHugeBitmap(), IFL_TYPE_WMF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadOutcome read = readBytes(c.bytes);
        EXPECT_EQ(read.type, c.type);
        expectCleanFailure(read);
        EXPECT_EQ(read.error, IFL_ERROR_TOO_LARGE) << read.message;
    }
}

// Only a clean failure is required here, not a particular error code.
TEST(ReadMalformed, PicturesWithoutPixelsAreRefused) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"PNG 0 x 5", pngHeader(0, 5)},
        {"JPEG 5 x 0", jpegHeader(5, 0)},
        {"GIF 0 x 0", gifHeader(0, 0)},
        {"BMP 0 x 5", bmpHeader(0, 5)},
        {"TIFF 5 x 0", tiffHeader(5, 0)},
        {"PPM 0 x 0", text("P6 0 0 255\n")},
        {"TGA 0 x 5", tgaHeader(0, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectCleanFailure(readBytes(c.bytes));
    }
}

TEST(ReadMalformed, ThePixelLimitHoldsForEveryFormat) {
    const auto table = makers();
    TempFolder folder;
    // The limit stays in force across later reads until it is set again, so every sample must be
    // larger than 1000 pixels for this loop to pass.
    IFL_SetMaxPixels(1000);
    for (const FormatReader& reader : formatReaders()) {
        SCOPED_TRACE(reader.name);
        // Each sample file is named after its reader, which is why "PNG" names the PNG sample
        // below.
        const fs::path file = folder / reader.name;
        table.at(reader.type)(folder, file);
        const ReadOutcome read = readThroughLibrary(file);
        expectCleanFailure(read);
        EXPECT_EQ(read.error, IFL_ERROR_TOO_LARGE) << read.message;
    }
    // Setting 0 must let the PNG sample from the loop read again, and it also leaves later tests
    // free of the limit.
    IFL_SetMaxPixels(0);
    EXPECT_TRUE(readThroughLibrary(folder / "PNG").ok);
}

// Stored files whose extension names another format, or that have none, must be read by their
// content.
TEST(ReadMalformed, NamesNeverDecideTheType) {
    const fs::path data = fs::path(ORVANTIX_TEST_DATA) / "read";
    const struct {
        const char* file;
        int type;
        int32_t width, height;
    } cases[] = {
        {"png-with-jpeg-extension.jpg", IFL_TYPE_PNG, 4, 3},
        {"jpeg-with-png-extension.png", IFL_TYPE_JPEG, 16, 12},
        {"gif-with-bmp-extension.bmp", IFL_TYPE_GIF, 16, 12},
        {"pcx-without-extension", IFL_TYPE_PCX, 4, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ReadOutcome read = readThroughLibrary(data / c.file);
        EXPECT_EQ(read.type, c.type);
        ASSERT_TRUE(read.ok) << read.message;
        EXPECT_EQ(read.picture.width, c.width);
        EXPECT_EQ(read.picture.height, c.height);
        // The allowed error of 8 at block centres admits the lossy JPEG file.
        EXPECT_LE(blockCentreError(read.picture), 8);
    }
}

TEST(ReadMalformed, FilesThatCannotBeOpenedSayWhy) {
    TempFolder folder;
    writeBytes(folder / "locked.png", pngHeader(4, 4));
    // With no permission bits, opening fails for any user other than the superuser.
    fs::permissions(folder / "locked.png", fs::perms::none);
    struct Case {
        std::string name;
        fs::path path;
        std::string reason;
    };
    std::vector<Case> cases{{"missing file", folder / "nothing-here.png", "No such file"},
                            {"a folder", folder.path(), "folder"}};
    if (geteuid() != 0)  // the superuser reads any file
        cases.push_back({"unreadable file", folder / "locked.png", "Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadOutcome read = readThroughLibrary(c.path);
        expectCleanFailure(read);
        EXPECT_EQ(read.error, IFL_ERROR_OPEN);
        // The reason must come from the system's own error text, such as "No such file".
        EXPECT_NE(read.message.find(c.reason), std::string::npos) << read.message;
        // The message must also name the file, giving a caller both what failed and why.
        EXPECT_NE(read.message.find(c.path.filename().string()), std::string::npos) << read.message;
    }
}

TEST(ReadMalformed, MisusedEntryPointsReportBadArguments) {
    const std::string name = (fs::path(ORVANTIX_TEST_DATA) / "read" / "png-with-jpeg-extension.jpg").string();
    // The field bounds the name: without a NUL inside it, the whole field is the name.
    IflSource* source = IFL_OpenFileSource(name.c_str(), static_cast<int>(name.size()));
    ASSERT_NE(source, nullptr);
    int32_t width = 7;
    int32_t height = 7;
    // A nonzero fourth argument is refused with ARGUMENT, and width is reset to 0 rather than left
    // at 7.
    EXPECT_EQ(IFL_ReadImage(source, &width, &height, 1, 0), nullptr);
    EXPECT_EQ(IFL_GetLastError(nullptr, 0), IFL_ERROR_ARGUMENT);
    EXPECT_EQ(width, 0);
    // A null width pointer is refused as well.
    EXPECT_EQ(IFL_ReadImage(source, nullptr, &height, 0, 0), nullptr);
    // Seeking past the end and seeking to a negative position both fail and set ARGUMENT.
    EXPECT_EQ(IFL_Seek(source, 1, SEEK_END), IFL_ERROR);
    EXPECT_EQ(IFL_Seek(source, -1, SEEK_SET), IFL_ERROR);
    EXPECT_EQ(IFL_GetLastError(nullptr, 0), IFL_ERROR_ARGUMENT);
    // A position inside the file moves where reading starts: one byte in, no signature.
    ASSERT_EQ(IFL_Seek(source, 1, SEEK_SET), 0);
    EXPECT_EQ(IFL_GuessFileType(source), IFL_TYPE_UNKNOWN);
    ASSERT_EQ(IFL_Seek(source, 0, SEEK_SET), 0);
    // The following ReadImage still succeeds, so guessing must leave the position where reading
    // starts.
    EXPECT_EQ(IFL_GuessFileType(source), IFL_TYPE_PNG);
    uint8_t* pixels = IFL_ReadImage(source, &width, &height, 0, 0);
    ASSERT_NE(pixels, nullptr);
    // A successful read sets the last error back to OK.
    EXPECT_EQ(IFL_GetLastError(nullptr, 0), IFL_OK);
    // The returned buffer is owned by the caller and released with std::free.
    std::free(pixels);
    IFL_CloseSource(source);

    // A null name and an empty name are both refused with no source returned.
    EXPECT_EQ(IFL_OpenFileSource(nullptr, 100), nullptr);
    EXPECT_EQ(IFL_OpenFileSource("", 100), nullptr);
    EXPECT_EQ(IFL_GetLastError(nullptr, 0), IFL_ERROR_ARGUMENT);
    // Guessing and reading with a null source give UNKNOWN and null, and closing a null source
    // must do nothing.
    EXPECT_EQ(IFL_GuessFileType(nullptr), IFL_TYPE_UNKNOWN);
    EXPECT_EQ(IFL_ReadImage(nullptr, &width, &height, 0, 0), nullptr);
    IFL_CloseSource(nullptr);
}

}  // namespace
}  // namespace orvantix::imagelib::readtest
