/*
 * Checks the table of picture types against the Open and Save lists of the file dialogs, the test
 * for picture names, and the extension given to a written file. The Open entries are compared text
 * for text. Each type's Open and Save patterns are split into lower-case extensions by
 * patternExtensions and compared with the type's own extensions. The "All available formats" entry
 * is compared with the union of them all.
 */
#include "files/picture_types.h"
#include "files/save_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace orvantix::files {
namespace {

// Each byte goes to std::tolower as unsigned char, since a negative char there is undefined.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The globs of a pattern as extensions: "*.TIFF;*.TIF; " gives {"tiff", "tif"}.
std::vector<std::string> patternExtensions(std::string_view pattern) {
    std::vector<std::string> extensions;
    std::size_t start = 0;
    while (start < pattern.size()) {
        std::size_t end = pattern.find(';', start);
        if (end == std::string_view::npos) end = pattern.size();
        std::string glob(pattern.substr(start, end - start));
        // A piece of only spaces, such as the trailing " ", is cleared whole here because
        // find_first_not_of gives npos. The next erase then removes nothing, and the empty check
        // drops the piece.
        glob.erase(0, glob.find_first_not_of(' '));
        glob.erase(glob.find_last_not_of(' ') + 1);
        if (!glob.empty()) {
            // Every glob must start with "*."; those two characters are cut before lowering, so
            // "*.TIF" gives "tif".
            EXPECT_EQ(glob.rfind("*.", 0), 0u) << glob;
            extensions.push_back(lower(glob.substr(2)));
        }
        // After the last piece, end equals the size, so start passes it and the loop stops; a
        // pattern ending in ';' adds no empty piece.
        start = end + 1;
    }
    return extensions;
}

TEST(PictureTypesTest, OpenEntriesKeepTheirTextsAndOrderAndAlsoMatchJpeg) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"All available formats (*.*)",
         "*.BMP;*.EMF;*.GIF;*.JPF;*.JPG;*.JPEG;*.PBM;*.PCD;*.PCX;*.PGM;*.PNG;*.PPM;*.PSD;*.TGA;"
         "*.TIF;*.TIFF;*.WBMP;*.WMF;"},
        {"Bitmap Image (*.BMP)", "*.BMP; "},
        {"Microsoft Enhanced Metafile (*.EMF)", "*.EMF; "},
        {"Graphical Interchange Format (*.GIF)", "*.GIF; "},
        {"JPEG Image (*.JPG)", "*.JPG;*.JPEG; "},
        {"Portable Bitmap Image (*.PBM)", "*.PBM; "},
        {"Kodak Photo-CD File (*.PCD)", "*.PCD; "},
        {"Paintbrush Bitmap Image (*.PCX)", "*.PCX; "},
        {"Portable Gray Map Image (*.PGM)", "*.PGM; "},
        {"Portable Network Graphic (*.PNG)", "*.PNG; "},
        {"Portable Pixmap Image (*.PPM)", "*.PPM; "},
        {"Photoshop Image (*.PSD)", "*.PSD; "},
        {"Targa Files (*.TGA)", "*.TGA; "},
        {"Tagged Image File (*.TIF)", "*.TIFF;*.TIF;"},
        {"Wireless Bitmap (*.WBMP)", "*.WBMP;"},
        {"Windows Metafile (*.WMF)", "*.WMF; "},
    };
    // Order is checked too, since the next test reads the first entry as "All available formats".
    const std::vector<OwnedFilterEntry> entries = openFilterEntries();
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(entries[i].description, expected[i].first);
        EXPECT_EQ(entries[i].pattern, expected[i].second);
    }
}

TEST(PictureTypesTest, EveryListAgreesWithTheTypesExtensions) {
    std::set<std::string> allExtensions;
    for (const PictureType& type : pictureTypes()) {
        SCOPED_TRACE(type.openEntry.description);
        EXPECT_EQ(pictureTypeOf(type.fileType), &type);
        std::vector<std::string> extensions(type.extensions.begin(), type.extensions.end());
        allExtensions.insert(extensions.begin(), extensions.end());
        // The Open entry matches exactly the type's extensions.
        std::vector<std::string> open = patternExtensions(type.openEntry.pattern);
        // Sorting both lists makes the order of globs irrelevant, and extensions must stay sorted
        // for the binary_search below.
        std::sort(open.begin(), open.end());
        std::sort(extensions.begin(), extensions.end());
        EXPECT_EQ(open, extensions);
        // The Save entry lists first the extension written, and nothing the type lacks.
        EXPECT_EQ(type.saveEntry.has_value(), hasWriter(type.fileType));
        if (type.saveEntry) {
            const std::vector<std::string> save = patternExtensions(type.saveEntry->pattern);
            ASSERT_FALSE(save.empty());
            // Compared with the unsorted list, so the type's first listed extension is the one its
            // Save entry names first.
            EXPECT_EQ(save.front(), type.extensions.front());
            for (const std::string& extension : save)
                EXPECT_TRUE(std::binary_search(extensions.begin(), extensions.end(), extension));
            EXPECT_EQ("." + save.front(), saveFilterByFileType(type.fileType)->extension);
        }
        for (const std::string& extension : extensions)
            EXPECT_TRUE(hasPictureExtension("name." + extension)) << extension;
    }
    // "All available formats" lists every extension (and JPF, which it always has).
    std::vector<std::string> all = patternExtensions(openFilterEntries().front().pattern);
    std::set<std::string> listed(all.begin(), all.end());
    // JPF is in the All list but belongs to no type. Erase returns 1 only if it was listed, and
    // what remains must equal the types' union.
    EXPECT_EQ(listed.erase("jpf"), 1u);
    EXPECT_EQ(listed, allExtensions);
    EXPECT_EQ(pictureTypeOf(0), nullptr);
}

TEST(PictureTypesTest, PictureNamesHaveAnExtensionAnywhereInAnyCase) {
    for (const char* name : {"x.jpg", "b.JPG", "photo.jpeg", "P.JPEG", "d.Tiff", "z.wbmp",
                             "p.pcd", "x.jpg.bak", "a.b.Png"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(hasPictureExtension(name));
    }
    // A bare extension without a dot, near misses such as "jpe", and "jpf", which only the All
    // list names, are not picture names.
    for (const char* name : {"notes.txt", "jpg", "jpeg", "x.jpe", "x.jp", "x.jpf", "..", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(hasPictureExtension(name));
    }
}

// A written file's extension names the type written, in lower case as Save As writes it.
TEST(PictureTypesTest, AWrittenTypeGetsItsOwnLowerCaseExtension) {
    struct Case {
        const char* current;
        int fileType;
        const char* extension;
    };
    // Type 3 keeps a current "JPG" or "JPEG" in lower case but replaces any other extension with
    // "jpg". The unknown type 999 leaves "Xyz" as it is, case included.
    const Case cases[] = {
        {"JPG", 3, "jpg"},   {"JPEG", 3, "jpeg"}, {"bak", 3, "jpg"}, {"png", 3, "jpg"},   {"Tif", 6, "tif"},
        {"TIFF", 6, "tiff"}, {"wbm", 13, "wbmp"}, {"", 4, "png"},    {"Xyz", 999, "Xyz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " " + std::to_string(c.fileType));
        EXPECT_EQ(extensionForType(c.current, c.fileType), c.extension);
    }
}

}  // namespace
}  // namespace orvantix::files
