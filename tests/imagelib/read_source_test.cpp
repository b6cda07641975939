// Reading from the open file: the type decided on a file's first bytes is the type its whole
// content gives, raw netpbm rasters come straight from the file with the decisions they get
// from memory, and a file that changes under the reader fails cleanly.
#include "read/format_registry.h"
#include "read_samples.h"

#include <random>

#include <unistd.h>

namespace orvantix::imagelib::readtest {
namespace {

// Uses a fixed seed, so the same bytes come back on every run and a failure repeats; each byte is
// the low 8 bits of one 32-bit draw.
std::vector<uint8_t> randomBytes(std::size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

// Takes `a` by value and appends to that copy, so the caller's vector is left unchanged.
std::vector<uint8_t> concatenated(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Only the characters of `s` are copied, with no terminating zero.
std::vector<uint8_t> text(const std::string& s) { return {s.begin(), s.end()}; }

// Expects `count` to be at most `bytes.size()`; the callers keep to this through the length check
// before the cut and by cutting to two thirds.
std::vector<uint8_t> firstBytes(const std::vector<uint8_t>& bytes, std::size_t count) {
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count)};
}

// The temporary folder is removed on return, after the outcome already holds its own copy of the
// pixels and message.
ReadOutcome readBytes(const std::vector<uint8_t>& bytes) {
    TempFolder folder;
    writeBytes(folder / "picture", bytes);
    return readThroughLibrary(folder / "picture");
}

// Asks the registry about every byte of the content; gives IFL_TYPE_UNKNOWN when no reader accepts
// it.
int typeOfWholeContent(const std::vector<uint8_t>& bytes) {
    const FormatReader* reader = findFormatReader(bytes);
    return reader != nullptr ? reader->type : IFL_TYPE_UNKNOWN;
}

// `table.at` throws when a registered reader's type has no maker, so every reader in the registry
// needs a sample maker.
TEST(ReadSource, EverySniffDecidesWithinItsDeclaredLength) {
    const auto table = makers();
    for (const FormatReader& reader : formatReaders()) {
        SCOPED_TRACE(reader.name);
        TempFolder folder;
        table.at(reader.type)(folder, folder / "sample");
        const std::vector<uint8_t> whole = fileBytes(folder / "sample");
        ASSERT_TRUE(reader.sniff(whole));
        // A reader that declares no length (0), or a sample shorter than that length, cannot be
        // cut to it, so only the full-file check applies.
        if (reader.sniffBytes == 0 || whole.size() < reader.sniffBytes) continue;
        // The declared length alone, then with other bytes after it: the same answer.
        const std::vector<uint8_t> first = firstBytes(whole, reader.sniffBytes);
        EXPECT_TRUE(reader.sniff(first));
        EXPECT_TRUE(reader.sniff(concatenated(first, randomBytes(5000, 7))));
    }
}

TEST(ReadSource, TheTypeFromTheFirstBytesIsTheTypeOfTheWholeFile) {
    const auto table = makers();
    for (const FormatReader& reader : formatReaders()) {
        TempFolder folder;
        table.at(reader.type)(folder, folder / "sample");
        const std::vector<uint8_t> whole = fileBytes(folder / "sample");
        const struct {
            const char* name;
            std::vector<uint8_t> bytes;
        } variants[] = {
            {"as made", whole},
            {"cut to two thirds", firstBytes(whole, whole.size() * 2 / 3)},
            // Longer than the part sniffed first: a WBMP stops being one, the rest stay.
            {"with 10 KiB of trailing bytes", concatenated(whole, randomBytes(10240, 11))},
        };
        for (const auto& variant : variants) {
            SCOPED_TRACE(std::string(reader.name) + " " + variant.name);
            // readBytes guesses the type from the open file, while typeOfWholeContent sees all of
            // the bytes; the two must agree for the full, cut and lengthened file alike.
            EXPECT_EQ(readBytes(variant.bytes).type, typeOfWholeContent(variant.bytes));
        }
    }
    // Order still counts when the first bytes decide: a Photo CD signature wins over the
    // netpbm magic before it.
    std::vector<uint8_t> ppmWithPcdSignature =
        concatenated(text("P6 1 1 255\n"), randomBytes(8000, 3));
    // Copies the seven signature characters without the terminator; the buffer holds 11 + 8000
    // bytes, so offsets 2048 to 2054 fit.
    std::copy_n("PCD_IPI", 7, ppmWithPcdSignature.begin() + 2048);
    EXPECT_EQ(readBytes(ppmWithPcdSignature).type, IFL_TYPE_PCD);
}

TEST(ReadSource, RawNetpbmRastersComeStraightFromTheFile) {
    const Picture large = [] {
        // 9 MB: large enough for the huge-page allocation, with bytes that differ everywhere.
        Picture picture{2000, 1500, randomBytes(2000 * 1500 * 3, 5)};
        return picture;
    }();
    // One byte per pixel for P5; the expected picture repeats each value in all three channels, as
    // the loop below builds it.
    const std::vector<uint8_t> grey = randomBytes(1500 * 1000, 9);
    std::vector<uint8_t> greyAsRgb;
    for (uint8_t value : grey) greyAsRgb.insert(greyAsRgb.end(), {value, value, value});
    // Eighteen bytes are exactly 3 x 2 RGB pixels, matching the header in the comment case.
    const std::vector<uint8_t> sixPixels{1,  2,  3,  4,  5,  6,  7,  8,  9,
                                         10, 11, 12, 13, 14, 15, 16, 17, 18};
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        Picture expected;
    } cases[] = {
        {"P6 of 2000 x 1500", concatenated(text("P6\n2000 1500\n255\n"), large.rgb), large},
        {"P5 of 1500 x 1000", concatenated(text("P5 1500 1000 255\n"), grey),
         {1500, 1000, greyAsRgb}},
        {"P6 whose header comment runs past the first 4 KiB",
         concatenated(text("P6 3 2\n#" + std::string(6000, 'c') + "\n255\n"), sixPixels),
         {3, 2, sixPixels}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case is compared byte for byte against its expected picture, so a single wrong
        // offset in the raster fails the test.
        const ReadOutcome read = readBytes(c.bytes);
        ASSERT_TRUE(read.ok) << read.message;
        EXPECT_EQ(read.picture.width, c.expected.width);
        EXPECT_EQ(read.picture.height, c.expected.height);
        EXPECT_TRUE(read.picture.rgb == c.expected.rgb);
    }
}

TEST(ReadSource, ReadingStartsAtTheSoughtPosition) {
    TempFolder folder;
    const std::vector<uint8_t> pixels{10, 20, 30, 40, 50, 60};
    writeBytes(folder / "picture",
               concatenated(text("junk"), concatenated(text("P6 2 1 255\n"), pixels)));
    const std::string name = (folder / "picture").string();
    IflSource* source = IFL_OpenFileSource(name.c_str(), static_cast<int>(name.size() + 1));
    ASSERT_NE(source, nullptr);
    // The file starts with "junk", so the guess at offset 0 finds no type; after seeking past
    // those 4 bytes, the PPM header is found.
    EXPECT_EQ(IFL_GuessFileType(source), IFL_TYPE_UNKNOWN);
    ASSERT_EQ(IFL_Seek(source, 4, SEEK_SET), 0);
    EXPECT_EQ(IFL_GuessFileType(source), IFL_TYPE_PPM);
    int32_t width = 0;
    int32_t height = 0;
    // The returned buffer is released with std::free; the source is closed first so that it is
    // also closed when the read fails.
    uint8_t* read = IFL_ReadImage(source, &width, &height, 0, 0);
    IFL_CloseSource(source);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(read, read + 6), pixels);
    std::free(read);
}

TEST(ReadSource, AFileThatShrankAfterItsTypeWasFoundFailsAsARead) {
    const auto table = makers();
    for (int type : {IFL_TYPE_PPM, IFL_TYPE_PNG}) {
        SCOPED_TRACE(type);
        TempFolder folder;
        const fs::path file = folder / "picture";
        // A raw P6 is written directly, because the PPM maker asks ImageMagick for "-compress
        // none".
        if (type == IFL_TYPE_PPM)
            writePpm(file, blockPattern(64, 48));
        else
            table.at(type)(folder, file);
        const std::string name = file.string();
        IflSource* source = IFL_OpenFileSource(name.c_str(), static_cast<int>(name.size() + 1));
        ASSERT_NE(source, nullptr);
        ASSERT_EQ(IFL_GuessFileType(source), type);
        // The file is cut to 100 bytes only after its type is found; a 64 x 48 raster needs 9216
        // bytes, so the data runs out partway through the read.
        ASSERT_EQ(::truncate(name.c_str(), 100), 0);
        // Starting at -1 lets the checks below prove that the failed read set both sizes to 0.
        int32_t width = -1;
        int32_t height = -1;
        EXPECT_EQ(IFL_ReadImage(source, &width, &height, 0, 0), nullptr);
        char message[512] = "";
        EXPECT_EQ(IFL_GetLastError(message, sizeof message), IFL_ERROR_READ);
        EXPECT_NE(std::string(message).find("the file became shorter"), std::string::npos)
            << message;
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        IFL_CloseSource(source);
    }
}

}  // namespace
}  // namespace orvantix::imagelib::readtest
