/*
 * Pins down how Save As names are built and how the save filters are looked up. suggestedSaveName
 * turns a source path and a configured suffix into the proposed name. savedNameFor turns the path
 * and filter index the dialog returned into a path, title, file type and caption. The filter
 * lookups, the writer check and the preselection all read one table, so its order and 1-based
 * indices must stay as listed here.
 */
#include "files/save_filters.h"
#include "files/save_naming.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orvantix::files {
namespace {

TEST(SaveNamingTest, SuggestedNameCutsTheFileNameAtItsFirstDot) {
    struct Case {
        const char* path;
        const char* suffix;
        const char* expected;
    };
    // Only the file name is cut, at its first dot, so a dot in a folder name such as "/my.pics"
    // stays. The suffix loses its blanks on both sides, and an all-blank suffix adds nothing, as
    // "/a/pic" shows.
    const Case cases[] = {
        {"/photos/beach.jpg", "_Opt ", "/photos/beach_Opt"},
        {"/a/pic.jpg", "_4x6 ", "/a/pic_4x6"},
        {"/a/pic.jpg", "     ", "/a/pic"},
        {"/a/pic.final.jpg", "_Opt ", "/a/pic_Opt"},
        {"/my.pics/a.jpg", "_Cust", "/my.pics/a_Cust"},
        {"/my.pics/noext", " _x  ", "/my.pics/noext_x"},
        {"/photos/Fête d'été.png", "_Opt ", "/photos/Fête d'été_Opt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(suggestedSaveName(c.path, c.suffix), c.expected);
    }
}

TEST(SaveNamingTest, ChosenFilterGivesPathTitleTypeAndCaption) {
    struct Case {
        const char* returned;
        int filterIndex;
        const char* path;
        const char* title;
        int type;
    };
    // The returned name loses everything from its file name's first dot and takes the chosen
    // filter's extension, whatever was typed. For example, "/out/holiday.final.PNG" with index 4
    // becomes "/out/holiday.jpg" of type 3.
    const Case cases[] = {
        {"/out/out.bmp", 8, "/out/out.png", "out.png", 4},
        {"/out/holiday.final.PNG", 4, "/out/holiday.jpg", "holiday.jpg", 3},
        {"/out/plain", 12, "/out/plain.tif", "plain.tif", 6},
        {"/my.pics/a.jpg", 13, "/my.pics/a.wbmp", "a.wbmp", 13},
        {"/my.pics/a", 2, "/my.pics/a.emf", "a.emf", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.returned);
        const SavedName saved = savedNameFor(c.returned, c.filterIndex);
        EXPECT_EQ(saved.path, c.path);
        EXPECT_EQ(saved.title, c.title);
        EXPECT_EQ(saved.fileType, c.type);
        EXPECT_EQ(saved.caption, std::string(" Orvantix:   ") + c.title + " ");
    }
    // The 13-character string holds a NUL right after "/x/a.b", so the path ends there. The name
    // is then cut at its dot, and filter 1 adds ".bmp".
    EXPECT_EQ(savedNameFor(std::string("/x/a.b\0junk.c", 13), 1).path, "/x/a.bmp");
    // Indices run from 1 to 14, so 15 has no filter and throws rather than returning something.
    EXPECT_THROW(savedNameFor("/x/a", 15), std::out_of_range);
}

TEST(SaveNamingTest, CaptionKeepsAtMostAHundredCharactersBeforeItsLastBlank) {
    const std::string title(200, 't');
    // The title's surrounding blanks are dropped. The 13-character prefix and 87 title characters
    // make the hundred, and the closing blank makes 101.
    const std::string caption = captionForTitle("  " + title + "  ");
    EXPECT_EQ(caption.size(), 101u);
    EXPECT_EQ(caption, " Orvantix:   " + std::string(87, 't') + " ");
}

TEST(SaveFiltersTest, TableHasTheFourteenEntriesInOrder) {
    struct Entry {
        const char* description;
        const char* pattern;
        int type;
        const char* extension;
        const char* convertPattern;
    };
    const Entry expected[] = {
        {"BMP Files (*.BMP)", "*.BMP;", 1, ".bmp", "*.BMP"},
        {"EMF Files (*.EMF)", "*.EMF;", 8, ".emf", "*.EMF"},
        {"GIF Files (*.GIF)", "*.GIF;", 2, ".gif", "*.GIF"},
        {"JPG Files (*.JPG)", "*.JPG;", 3, ".jpg", "*.JPG"},
        {"PBM Files (*.PBM)", "*.PBM;", 20, ".pbm", "*.PBM"},
        {"Paintbrush Bitmap Image (*.PCX)", "*.PCX;", 5, ".pcx", "*.PCX"},
        {"PGM Files (*.PGM)", "*.PGM;", 21, ".pgm", "*.PGM"},
        {"PNG Files (*.PNG)", "*.PNG;", 4, ".png", "*.PNG"},
        {"PPM Files (*.PPM)", "*.PPM;", 22, ".ppm", "*.PPM"},
        {"Photoshop Files (*.PSD)", "*.PSD;", 10, ".psd", "*.PSD"},
        {"Targa Files (*.TGA)", "*.TGA;", 14, ".tga", "*.TGA"},
        {"TIFF Files (*.TIF)", "*.TIF;*.TIFF;", 6, ".tif", "*.TIF"},
        {"Wireless Bitmaps (*.WBMP)", "*.WBMP;", 13, ".wbmp", "*.WBMP"},
        {"Windows Metafiles (*.WMF)", "*.WMF;", 7, ".wmf", "*.WMF"},
    };
    // Each entry must be found again by its index, its file type and its convert pattern, with
    // blanks around the pattern ignored. TIF alone lists two patterns but converts with one.
    ASSERT_EQ(saveFilters().size(), 14u);
    for (std::size_t i = 0; i < saveFilters().size(); ++i) {
        SCOPED_TRACE(i);
        const SaveFilter& filter = saveFilters()[i];
        EXPECT_EQ(filter.index, static_cast<int>(i + 1));
        EXPECT_EQ(filter.description, expected[i].description);
        EXPECT_EQ(filter.pattern, expected[i].pattern);
        EXPECT_EQ(filter.fileType, expected[i].type);
        EXPECT_EQ(filter.extension, expected[i].extension);
        EXPECT_EQ(filter.convertPattern, expected[i].convertPattern);
        EXPECT_EQ(saveFilterByIndex(filter.index), &filter);
        EXPECT_EQ(saveFilterByFileType(filter.fileType), &filter);
        EXPECT_EQ(saveFilterByConvertPattern(std::string("  ") + filter.convertPattern + "   "),
                  &filter);
    }
    // Index 0 and any index past 14 give a null pointer rather than throwing.
    EXPECT_EQ(saveFilterByIndex(0), nullptr);
    EXPECT_EQ(saveFilterByIndex(15), nullptr);
}

TEST(SaveFiltersTest, WritersExistForExactlyTheFourteenTypes) {
    const std::set<int> writable = {1, 2, 3, 4, 5, 6, 7, 8, 10, 13, 14, 20, 21, 22};
    // The sweep from -1 to 30 also covers the gaps between the writable types.
    for (int type = -1; type <= 30; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(hasWriter(type), writable.count(type) == 1);
    }
}

TEST(SaveFiltersTest, PreselectionFollowsTheCurrentTypeOrKeepsTheLastIndex) {
    // The first argument is the current file type and the second the index chosen last. A type
    // with a writer selects its own entry (type 8 is entry 2, type 7 is entry 14); any other type
    // keeps the last index.
    EXPECT_EQ(preselectedFilterIndex(1, 7), 1);
    EXPECT_EQ(preselectedFilterIndex(8, 7), 2);
    EXPECT_EQ(preselectedFilterIndex(7, 1), 14);
    EXPECT_EQ(preselectedFilterIndex(16, 5), 5);  // Photo CD has no writer
    EXPECT_EQ(preselectedFilterIndex(0, 9), 9);
}

}  // namespace
}  // namespace orvantix::files
