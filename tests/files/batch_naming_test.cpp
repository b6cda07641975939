/*
 * Tests the batch naming helpers: hasSupportedExtension decides which names a batch takes,
 * batchOutputFor turns an input path, its type number and BatchValues into the output path, output
 * type and subfolder, and batchText cleans a stored text. Each test walks a fixed table, and
 * SCOPED_TRACE labels a failing row with its name or case.
 */
#include "files/batch_naming.h"

#include <gtest/gtest.h>

namespace orvantix::files {
namespace {

// Sets only the four save switches and gives every text its stored blank padding. The expected
// paths in the cases show that batchOutputFor trims it: "    _Small" becomes "_Small", and the 245
// blanks before "Small Copy" disappear.
BatchValues namingValues(int overwrite, int subfolder, int prefix, int suffix) {
    BatchValues values;
    values.overwrite = overwrite;
    values.createSubfolder = subfolder;
    values.usePrefix = prefix;
    values.useSuffix = suffix;
    // As the start-up defaults read back: right-aligned in their fields.
    values.prefix = "SmallCopy_";
    values.suffix = "    _Small";
    values.subfolderName = std::string(245, ' ') + "Small Copy";
    return values;
}

TEST(BatchNamingTest, SupportedNamesAreFoundAnywhereInAnyCase) {
    for (const char* name :
         {"x.JPG", "z.Tiff", "a.b.jpg", "p.wbmp", "q.PcD", "x.jpg.txt", "photo.jpeg", "P.JPEG"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(hasSupportedExtension(name));
    }
    // "photo.jpe" and the bare "jpg" are refused, while "x.jpg.txt" above is accepted, so a listed
    // extension counts after any dot, not only the last one.
    for (const char* name : {"y.txt", "photo.jpe", "jpg", "noext", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(hasSupportedExtension(name));
    }
}

TEST(BatchNamingTest, OutputNamesFollowTheSaveOptions) {
    struct Case {
        const char* name;
        const char* input;
        int type;
        BatchValues values;
        const char* output;
        int outputType;
    };
    // Naming keeps the base name up to its first dot and appends the extension of the output type
    // in lower case ("a.b.jpg" gives "a_Small.jpg"). With neither prefix nor suffix the whole name
    // is kept, so "x.jpg.bak" in the subfolder becomes "x.jpg.jpg". Type 16 turns into type 3 only
    // when a suffix is set.
    const Case cases[] = {
        {"suffix keeps the type's own extension", "/p/z.Tiff", 6, namingValues(0, 0, 0, 1), "/p/z_Small.tiff", 6},
        {"suffix cuts at the first dot", "/p/a.b.jpg", 3, namingValues(0, 0, 0, 1), "/p/a_Small.jpg", 3},
        {"wbmp in lower case", "/p/w.WBMP", 13, namingValues(0, 0, 0, 1), "/p/w_Small.wbmp", 13},
        {"jpeg in lower case", "/p/j.JPEG", 3, namingValues(0, 0, 0, 1), "/p/j_Small.jpeg", 3},
        {"a last part of another type", "/p/a.png.bm", 4, namingValues(0, 0, 0, 1), "/p/a_Small.png", 4},
        {"a backup's last part with a suffix", "/p/x.jpg.bak", 3, namingValues(0, 0, 1, 1), "/p/SmallCopy_x_Small.jpg",
         3},
        {"a backup's last part in a subfolder", "/p/x.jpg.bak", 3, namingValues(0, 1, 0, 0), "/p/Small Copy/x.jpg.jpg",
         3},
        {"upper case with a prefix", "/p/a.JPG", 3, namingValues(0, 0, 1, 0), "/p/SmallCopy_a.jpg", 3},
        {"overwrite keeps the name as it is", "/p/a.JPG", 3, namingValues(1, 0, 0, 0), "/p/a.JPG", 3},
        {"Photo CD with a suffix is JPEG", "/p/c.pcd", 16, namingValues(0, 0, 0, 1), "/p/c_Small.jpg", 3},
        {"Photo CD without a suffix stays", "/p/c.pcd", 16, namingValues(0, 1, 0, 0), "/p/Small Copy/c.pcd", 16},
        {"prefix", "/p/a.jpg", 3, namingValues(0, 0, 1, 0), "/p/SmallCopy_a.jpg", 3},
        {"prefix and suffix", "/p/a.b.jpg", 3, namingValues(0, 0, 1, 1), "/p/SmallCopy_a_Small.jpg", 3},
        {"subfolder", "/p/a.jpg", 3, namingValues(0, 1, 0, 0), "/p/Small Copy/a.jpg", 3},
        {"overwrite wins over the rest", "/p/a.jpg", 3, namingValues(1, 1, 1, 1), "/p/a.jpg", 3},
        {"spaces, dots, accents", "/p/my.été photo.png", 4, namingValues(0, 1, 1, 1),
         "/p/Small Copy/SmallCopy_my_Small.png", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BatchOutput output = batchOutputFor(c.input, c.type, c.values);
        EXPECT_EQ(output.path, c.output);
        EXPECT_EQ(output.fileType, c.outputType);
        // The subfolder is reported only when one is made: createSubfolder is 1 and overwrite is
        // not, since overwrite takes precedence over every other option.
        EXPECT_EQ(output.subfolder.empty(), c.values.createSubfolder != 1 || c.values.overwrite == 1);
    }
}

// Converted copies take the lower-case extension Save As gives that type.
TEST(BatchNamingTest, ConvertGivesThePatternsTypeAndExtension) {
    // With overwrite set, destinationType 1 still converts. The pattern's blanks are trimmed and
    // its extension lowered, so "*.JPG" plus 25 blanks gives "/p/x.jpg" with type 3.
    BatchValues values = namingValues(1, 0, 0, 0);
    values.destinationType = 1;
    values.convertToPattern = "*.JPG" + std::string(25, ' ');
    BatchOutput output = batchOutputFor("/p/x.bmp", 1, values);
    EXPECT_EQ(output.path, "/p/x.jpg");
    EXPECT_EQ(output.fileType, 3);

    values.convertToPattern = std::string(24, ' ') + "*.WBMP";
    // Even under overwrite the name is cut at its first dot: "a.b.jpg" loses ".b" as well as
    // ".jpg".
    output = batchOutputFor("/p/a.b.jpg", 3, values);
    EXPECT_EQ(output.path, "/p/a.wbmp");
    EXPECT_EQ(output.fileType, 13);

    values.convertToPattern = "*.XYZ";  // names no entry: the input type and name stay
    output = batchOutputFor("/p/x.bmp", 1, values);
    EXPECT_EQ(output.path, "/p/x.bmp");
    EXPECT_EQ(output.fileType, 1);

    values = namingValues(0, 0, 0, 1);
    values.destinationType = 1;
    values.convertToPattern = "*.PNG";
    output = batchOutputFor("/p/z.Tiff", 6, values);
    EXPECT_EQ(output.path, "/p/z_Small.png");
    EXPECT_EQ(output.fileType, 4);

    values.convertToPattern = "*.BMP";  // whatever the last part, the extension is the type's
    output = batchOutputFor("/p/x.jpg.bak", 3, values);
    EXPECT_EQ(output.path, "/p/x_Small.bmp");
}

TEST(BatchNamingTest, StoredTextsEndAtANulAndLoseTheirBlanks) {
    // The length 9 keeps the NUL and "cd" in the argument, so the result "ab" shows that the text
    // stops at the NUL and that the leading blanks are removed.
    EXPECT_EQ(batchText(std::string("  ab\0cd  ", 9)), "ab");
    EXPECT_EQ(batchText("          "), "");
}

}  // namespace
}  // namespace orvantix::files
