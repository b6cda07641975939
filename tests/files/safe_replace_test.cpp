// What replacing a file may and may not do to the file that is there: read-only files, other
// users' files, symbolic links and hard links.
#include "document/picture_reader.h"
#include "files/picture_writer.h"
#include "files/safe_replace.h"
#include "support/files_test_support.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvantix::files {
namespace {

namespace fs = std::filesystem;

struct stat statusOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

class SafeReplaceTest : public ::testing::Test {
protected:
    fs::path inFolder(const std::string& name) const { return m_folder.path() / name; }

    // Writes a 20 x 10 BMP through writePicture, or "new" through replaceFileContents.
    FileOutcome replace(const fs::path& target, bool asPicture) {
        if (asPicture) return writePicture(m_library, test::gradient(20, 10), IFL_TYPE_BMP, target, 95);
        return replaceFileContents(target, "new");
    }

    test::ScratchFolder m_folder;
    const ImageLibrary& m_library = test::library();
};

// Root may write any file, so the mode bits themselves decide: a file nobody may write is
// left alone, also when it is reached through a link.
TEST_F(SafeReplaceTest, AReadOnlyFileIsRefusedAndLeftAsItWas) {
    test::writeFile(inFolder("locked.bmp"), "old");
    ::chmod(inFolder("locked.bmp").c_str(), 0444);
    fs::create_symlink("locked.bmp", inFolder("link.bmp"));
    for (const bool asPicture : {true, false}) {
        for (const char* name : {"locked.bmp", "link.bmp"}) {
            SCOPED_TRACE(std::string(name) + (asPicture ? " as a picture" : " as text"));
            const FileOutcome outcome = replace(inFolder(name), asPicture);
            EXPECT_FALSE(outcome.ok());
            EXPECT_NE(outcome.error.find("locked.bmp is read-only"), std::string::npos)
                << outcome.error;
        }
    }
    EXPECT_EQ(test::readFile(inFolder("locked.bmp")), "old");
    EXPECT_EQ(statusOf(inFolder("locked.bmp")).st_mode & 07777, 0444u);
    EXPECT_TRUE(fs::is_symlink(inFolder("link.bmp")));
    EXPECT_EQ(test::folderEntries(m_folder.path()),
              (std::vector<std::string>{"link.bmp", "locked.bmp"}));
}

// A user who may write the folder but not the file must not replace the file by renaming
// over it. Runs as an unused user id in a child process (only root can switch to one).
TEST_F(SafeReplaceTest, AnotherUsersFileIsRefusedInAFolderEveryoneMayWrite) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    uid_t stranger = 61234;
    while (::getpwuid(stranger) != nullptr) ++stranger;
    ::chmod(m_folder.path().c_str(), 0777);
    test::writeFile(inFolder("theirs.bmp"), "root's");
    ::chmod(inFolder("theirs.bmp").c_str(), 0644);

    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(stranger) != 0 || ::setuid(stranger) != 0) ::_exit(10);
        const FileOutcome theirs = replace(inFolder("theirs.bmp"), true);
        if (theirs.ok()) ::_exit(11);
        if (theirs.error.find("theirs.bmp is read-only") == std::string::npos) ::_exit(12);
        // The stranger's own files are written as usual, new or replaced.
        if (!replace(inFolder("mine.bmp"), true).ok()) ::_exit(13);
        if (!replace(inFolder("mine.bmp"), false).ok()) ::_exit(14);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: cannot switch user, 11: replaced, 12: reason, "
                                         "13 and 14: own file not written";
    EXPECT_EQ(test::readFile(inFolder("theirs.bmp")), "root's");
    EXPECT_EQ(statusOf(inFolder("theirs.bmp")).st_uid, 0u);
    EXPECT_EQ(test::readFile(inFolder("mine.bmp")), "new");
    EXPECT_EQ(test::folderEntries(m_folder.path()),
              (std::vector<std::string>{"mine.bmp", "theirs.bmp"}));
}

// A link stays a link: the file it leads to gets the new content, wherever it lies.
TEST_F(SafeReplaceTest, ALinkIsFollowedAndItsDestinationReplaced) {
    fs::create_directories(inFolder("real"));
    test::writeFile(inFolder("real/pic.bmp"), "old");
    struct Case {
        const char* link;
        fs::path leadsTo;  // as stored in the link
        const char* destination;
    };
    const Case cases[] = {
        {"absolute.bmp", inFolder("real/pic.bmp"), "real/pic.bmp"},
        {"relative.bmp", "real/pic.bmp", "real/pic.bmp"},
        {"chain.bmp", "relative.bmp", "real/pic.bmp"},
        {"dangling.bmp", "real/new.bmp", "real/new.bmp"},
    };
    for (const Case& c : cases) fs::create_symlink(c.leadsTo, inFolder(c.link));
    for (const bool asPicture : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.link) + (asPicture ? " as a picture" : " as text"));
            const FileOutcome outcome = replace(inFolder(c.link), asPicture);
            ASSERT_TRUE(outcome.ok()) << outcome.error;
            EXPECT_TRUE(fs::is_symlink(inFolder(c.link)));
            EXPECT_EQ(fs::read_symlink(inFolder(c.link)), c.leadsTo);
            if (asPicture) {
                EXPECT_EQ(readPicture(m_library, inFolder(c.destination)).image.width(), 20);
            } else {
                EXPECT_EQ(test::readFile(inFolder(c.destination)), "new");
            }
        }
    }
    EXPECT_EQ(test::folderEntries(inFolder("real")), (std::vector<std::string>{"new.bmp", "pic.bmp"}));
}

// Every name of a hard-linked file keeps showing the one file, with the new content.
TEST_F(SafeReplaceTest, AllNamesOfAHardLinkedFileGetTheNewContent) {
    fs::create_directories(inFolder("elsewhere"));
    test::writeFile(inFolder("a.bmp"), std::string(100000, 'o'));  // longer than the new one
    ::chmod(inFolder("a.bmp").c_str(), 0640);
    fs::create_hard_link(inFolder("a.bmp"), inFolder("b.bmp"));
    fs::create_hard_link(inFolder("a.bmp"), inFolder("elsewhere/c.bmp"));
    const ino_t inode = statusOf(inFolder("a.bmp")).st_ino;

    ASSERT_TRUE(replace(inFolder("b.bmp"), true).ok());
    for (const char* name : {"a.bmp", "b.bmp", "elsewhere/c.bmp"}) {
        SCOPED_TRACE(name);
        const struct stat status = statusOf(inFolder(name));
        EXPECT_EQ(status.st_ino, inode);
        EXPECT_EQ(status.st_nlink, 3u);
        EXPECT_EQ(status.st_mode & 07777, 0640u);
        const PictureRead read = readPicture(m_library, inFolder(name));
        ASSERT_TRUE(read.ok()) << read.error;
        EXPECT_TRUE(read.image == test::gradient(20, 10));
    }
    ASSERT_TRUE(replace(inFolder("elsewhere/c.bmp"), false).ok());
    EXPECT_EQ(test::readFile(inFolder("a.bmp")), "new");
    EXPECT_EQ(statusOf(inFolder("a.bmp")).st_ino, inode);
    EXPECT_EQ(test::folderEntries(m_folder.path()),
              (std::vector<std::string>{"a.bmp", "b.bmp", "elsewhere"}));
}

// Rewriting a hard-linked file in place needs room for its new content beside the finished
// copy; without it the file is left whole rather than half rewritten.
TEST_F(SafeReplaceTest, AHardLinkedFileIsLeftWholeWhenTheDiskCannotHoldItsNewContent) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small disk";
    test::FullDisk disk(m_folder.path() / "disk");
    test::writeFile(disk.path() / "a.bmp", "old");
    fs::create_hard_link(disk.path() / "a.bmp", disk.path() / "b.bmp");
    const Image picture = test::noise(200, 200);  // 120 KB as BMP: room for one copy only
    disk.fill(160 * 1024);
    const FileOutcome outcome = writePicture(m_library, picture, IFL_TYPE_BMP, disk.path() / "a.bmp", 95);
    EXPECT_FALSE(outcome.ok());
    EXPECT_NE(outcome.error.find("a.bmp"), std::string::npos) << outcome.error;
    disk.release();
    EXPECT_EQ(test::readFile(disk.path() / "a.bmp"), "old");
    EXPECT_EQ(statusOf(disk.path() / "b.bmp").st_ino, statusOf(disk.path() / "a.bmp").st_ino);
    EXPECT_EQ(test::folderEntries(disk.path()), (std::vector<std::string>{"a.bmp", "b.bmp"}));
}

}  // namespace
}  // namespace orvantix::files
