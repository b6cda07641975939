/*
 * Checks how FolderList picks picture names out of a folder's entries, finds the current picture
 * by its title and steps with wraparound. It also checks the two orderings used for names: natural
 * order for comparing names and the order folderEntries gives when reading a real folder from
 * disk.
 */
#include "shell/folder_list.h"

#include <gtest/gtest.h>

#include <fstream>

namespace orvantix::shell {
namespace {

// Indices count from 1: b.JPG is the second kept name, so currentIndex is 2, and pathAt(3) joins
// the folder with d.Tiff.
TEST(FolderList, KeepsPictureNamesInEnumerationOrder) {
    const FolderList list("/photos", {".", "..", "a.jpg", "b.JPG", "c.txt", "d.Tiff", "x.jpg.bak"},
                          "b.JPG");
    EXPECT_EQ(list.names(), (std::vector<std::string>{"a.jpg", "b.JPG", "d.Tiff", "x.jpg.bak"}));
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.currentIndex(), 2);
    EXPECT_EQ(list.pathAt(3), std::filesystem::path("/photos/d.Tiff"));
}

TEST(FolderList, CurrentIndexIsTheNameElseTheLastNameBeginningWithTheTitle) {
    struct Case {
        const char* title;
        int expected;
    };
    // indexOfTitle returns a 1-based position, or 0 when no name matches.
    const std::vector<std::string> names = {"a.jpg", "a.jpg.bak", "b.png"};
    const Case cases[] = {
        {"a.jpg", 1},      // the name itself, not the longer one beside it
        {"a.jp", 2},       // else the last name that begins with it
        {"A.JPG", 0},      // letter case counts
        {"b.png   ", 3},   // trailing blanks are not part of the title
        {"other.gif", 0},  // not listed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(indexOfTitle(names, c.title), c.expected);
    }
}

TEST(FolderList, PreviousAndNextWrapAround) {
    // The title is not listed, so the current index is 0. Stepping wraps: previous from 0 or 1
    // gives 3, the last entry, and next from 0 or 3 gives 1.
    const FolderList list("/p", {"a.png", "b.png", "c.png"}, "zzz");
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(list.nextIndex(0), 1);
    EXPECT_EQ(list.previousIndex(0), 3);
    EXPECT_EQ(list.nextIndex(3), 1);
    EXPECT_EQ(list.previousIndex(1), 3);
    EXPECT_EQ(list.nextIndex(1), 2);
}

// Names sort as file managers show them: letter case aside, numbers by their value.
TEST(FolderList, NamesComeInNaturalOrder) {
    // Each pair is checked both ways: the first sorts strictly before the second and not the
    // reverse. Twenty nines sort before a 21-digit number, img2 sorts before img02 although their
    // values are equal, and A.png sorts before a.png.
    const std::vector<std::pair<const char*, const char*>> before = {
        {"img2.jpg", "img10.jpg"},
        {"IMG2.jpg", "img10.jpg"},
        {"img9", "IMG10"},
        {"a.png", "B.png"},
        {"A.png", "a.png"},
        {"img2.jpg", "img02.jpg"},
        {"img02.jpg", "img3.jpg"},
        {"x1y2", "x1y10"},
        {"photo", "photo 2"},
        {"2", "10"},
        {"99999999999999999999", "100000000000000000000"},
        {"img.jpg", "img1.jpg"},
    };
    for (const auto& [first, second] : before) {
        SCOPED_TRACE(std::string(first) + " < " + second);
        EXPECT_TRUE(comesBeforeNaturally(first, second));
        EXPECT_FALSE(comesBeforeNaturally(second, first));
    }
    // A name never sorts before itself.
    EXPECT_FALSE(comesBeforeNaturally("same.png", "same.png"));
}

TEST(FolderList, StepsFromWhereAVanishedPictureStood) {
    // img3.png is absent, so stepping starts from where it would sort, between img2 (2) and img10
    // (3). Next from stepStart(true) gives 3, so that start is 2; previous from stepStart(false)
    // gives 2, so that start is 3.
    const FolderList list("/p", {"img1.png", "img2.png", "img10.png"}, "img3.png");
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(list.nextIndex(list.stepStart(true)), 3);
    EXPECT_EQ(list.previousIndex(list.stepStart(false)), 2);
    const FolderList listed("/p", {"img1.png", "img2.png", "img10.png"}, "img2.png");
    // For a listed picture, both directions start from its own index.
    EXPECT_EQ(listed.stepStart(true), 2);
    EXPECT_EQ(listed.stepStart(false), 2);
}

TEST(FolderList, EntriesComeInCaseInsensitiveNameOrder) {
    const auto folder = std::filesystem::temp_directory_path() / "orvantix_shell_folder_order";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Sub.jpg");
    for (const char* name : {"b.png", "A.png", "c.PNG", "a.png", "img10.png", "IMG2.png"})
        std::ofstream(folder / name) << "x";
    // Directories are listed too (Sub.jpg was created as one). A.png comes before a.png, and
    // IMG2.png comes before img10.png.
    EXPECT_EQ(folderEntries(folder),
              (std::vector<std::string>{"A.png", "a.png", "b.png", "c.PNG", "IMG2.png", "img10.png", "Sub.jpg"}));
    std::filesystem::remove_all(folder);
    // Once the folder is removed, reading it gives an empty list.
    EXPECT_TRUE(folderEntries(folder).empty());
}

TEST(FolderList, JpegFilesAreListedInEitherLetterCase) {
    // .jpeg counts as a picture in any letter case and .jpe does not; d.Jpeg.bak is kept, as
    // x.jpg.bak was above.
    const FolderList list("/p", {"a.jpeg", "b.JPEG", "c.jpe", "d.Jpeg.bak", "e.txt"}, "b.JPEG");
    EXPECT_EQ(list.names(), (std::vector<std::string>{"a.jpeg", "b.JPEG", "d.Jpeg.bak"}));
    EXPECT_EQ(list.currentIndex(), 2);
}

}  // namespace
}  // namespace orvantix::shell
