// Every format of the reader registry reads the block pattern back upright, in the right
// place and with its channels in order, from a file whose name says nothing of its type.
#include "read/format_registry.h"
#include "read_samples.h"

namespace orvantix::imagelib::readtest {
namespace {

// Each registered reader's sample is made through the makers table and read back by content alone.
// The test checks the detected type, success, size and pixels: a zero tolerance demands identical
// bytes, any other is measured at block centres against the sample's colours.
TEST(ReadFormats, EveryRegisteredFormatReadsThePatternUprightFromContentAlone) {
    const auto table = makers();
    for (const FormatReader& reader : formatReaders()) {
        SCOPED_TRACE(reader.name);
        const auto maker = table.find(reader.type);
        // An ASSERT returns from the test body, so a registered format without a maker ends the
        // whole loop here and the later formats go unchecked.
        ASSERT_NE(maker, table.end()) << "no sample for a registered format";
        TempFolder folder;
        const fs::path file = folder / "picture.dat";  // the name tells nothing
        const Sample sample = maker->second(folder, file);

        const ReadOutcome read = readThroughLibrary(file);
        // The type is compared before success is asserted, so a misdetected format is still
        // reported when the read then fails.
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

// The registered name-to-code map must equal this table exactly: adding, dropping, renaming or
// renumbering a reader fails here.
TEST(ReadFormats, TypeCodesAreTheFixedOnes) {
    const std::map<std::string, int> codes{
        {"BMP", 1}, {"GIF", 2},  {"JPEG", 3}, {"PNG", 4},  {"PCX", 5},  {"TIFF", 6},
        {"WMF", 7}, {"EMF", 8},  {"PSD", 10}, {"WBMP", 13}, {"TGA", 14}, {"PCD", 16},
        {"PBM", 20}, {"PGM", 21}, {"PPM", 22}};
    std::map<std::string, int> registered;
    for (const FormatReader& reader : formatReaders()) registered[reader.name] = reader.type;
    EXPECT_EQ(registered, codes);
}

TEST(ReadFormats, ReadingWorksAgainAfterTheLibraryWasShutDown) {
    const auto table = makers();
    TempFolder folder;
    table.at(IFL_TYPE_PCX)(folder, folder / "picture");
    ASSERT_TRUE(readThroughLibrary(folder / "picture").ok);
    // Two shutdowns in a row must do no harm, and the next read must work without any explicit
    // start-up call.
    IFL_Exit();
    IFL_Exit();
    const ReadOutcome again = readThroughLibrary(folder / "picture");
    EXPECT_TRUE(again.ok) << again.message;
}

}  // namespace
}  // namespace orvantix::imagelib::readtest
