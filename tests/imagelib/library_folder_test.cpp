/*
 * Checks which folder imageLibraryFolder picks for the image library when handed an executable's
 * folder. The fixture builds a throwaway tree: a bin folder, plus the library folder that
 * installedLibraryFromExecutable() names relative to bin. Each test drops placeholder files named
 * kImageLibraryFileName into one or both folders before asking. A copy beside the executables
 * wins, the installed folder is chosen only when it alone has one, and with neither the bin folder
 * is returned.
 */
#include "imagelib/loader/image_library.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace orvantix {
namespace {

namespace fs = std::filesystem;

// A folder tree like an installation: prefix/bin for the executables and the library folder
// the build names for libOrvantix.
class LibraryFolderTest : public testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(m_prefix);
        fs::create_directories(m_bin);
        fs::create_directories(m_installedLibrary);
    }
    void TearDown() override { fs::remove_all(m_prefix); }

    // The content is not a loadable library, so the folder choice can only depend on whether the
    // file is there.
    static void touch(const fs::path& file) { std::ofstream(file) << "not a library"; }

    // The process id keeps parallel runs of the suite from sharing, or deleting, each other's
    // tree.
    const fs::path m_prefix = fs::temp_directory_path() / ("orvantix-library-folder-" + std::to_string(::getpid()));
    const fs::path m_bin = m_prefix / "bin";
    // lexically_normal folds the leading ".." away, so this path compares equal to what
    // imageLibraryFolder returns.
    const fs::path m_installedLibrary = (m_bin / installedLibraryFromExecutable()).lexically_normal();
};

TEST_F(LibraryFolderTest, InstalledLibraryFolderIsASiblingOfBin) {
    EXPECT_TRUE(installedLibraryFromExecutable().is_relative());
    EXPECT_EQ(*installedLibraryFromExecutable().begin(), "..");
    EXPECT_NE(m_installedLibrary, m_bin);
}

TEST_F(LibraryFolderTest, LibraryBesideTheExecutableIsTakenFirst) {
    touch(m_bin / kImageLibraryFileName);
    touch(m_installedLibrary / kImageLibraryFileName);
    EXPECT_EQ(imageLibraryFolder(m_bin), m_bin);
}

TEST_F(LibraryFolderTest, InstalledExecutableFindsTheLibraryInTheLibraryFolder) {
    touch(m_installedLibrary / kImageLibraryFileName);
    EXPECT_EQ(imageLibraryFolder(m_bin), m_installedLibrary);
}

TEST_F(LibraryFolderTest, WithoutALibraryTheExecutablesFolderIsNamed) {
    EXPECT_EQ(imageLibraryFolder(m_bin), m_bin);
}

TEST(ImageLibraryFolder, BuildTreeKeepsTheLibraryBesideTheExecutables) {
    EXPECT_EQ(imageLibraryFolder(ORVANTIX_BIN_DIR), fs::path(ORVANTIX_BIN_DIR));
}

}  // namespace
}  // namespace orvantix
