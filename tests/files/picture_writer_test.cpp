#include "files/picture_writer.h"
#include "document/picture_reader.h"
#include "files/save_filters.h"
#include "files/save_naming.h"
#include "support/files_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <set>

namespace {

// The largest single block asked of operator new while `g_watchingAllocations` is set.
std::atomic<bool> g_watchingAllocations{false};
std::atomic<std::size_t> g_largestAllocation{0};
// The largest block asked of malloc while `g_watchingMalloc` is set: pictures keep their pixels
// in one, so a copy of a picture shows here, whoever makes it.
std::atomic<bool> g_watchingMalloc{false};
std::atomic<std::size_t> g_largestMalloc{0};

void noteSize(std::atomic<std::size_t>& largestSoFar, std::size_t size) {
    std::size_t largest = largestSoFar.load(std::memory_order_relaxed);
    while (size > largest && !largestSoFar.compare_exchange_weak(largest, size)) {
    }
}

}  // namespace

// Counts for the whole test program; the default deletes release malloc's blocks.
void* operator new(std::size_t size) {
    if (g_watchingAllocations.load(std::memory_order_relaxed)) noteSize(g_largestAllocation, size);
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

// glibc's allocator behind a malloc of our own, which every library of the program calls.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* malloc(std::size_t size) noexcept {
    if (g_watchingMalloc.load(std::memory_order_relaxed)) noteSize(g_largestMalloc, size);
    return __libc_malloc(size);
}

namespace orvantix::files {
namespace {

namespace fs = std::filesystem;

class PictureWriterTest : public ::testing::Test {
protected:
    test::ScratchFolder m_folder;
    const ImageLibrary& m_library = test::library();
};

TEST_F(PictureWriterTest, EveryTypeIsWrittenAndReadsBack) {
    const Image picture = test::gradient(33, 17);
    const Image before = picture.copy();
    // Types that keep every pixel: the picture must come back byte for byte (PNG proves the
    // rows reach its writer bottom to top, as it expects).
    const std::set<int> lossless = {IFL_TYPE_BMP, IFL_TYPE_PNG, IFL_TYPE_PPM, IFL_TYPE_TGA,
                                    IFL_TYPE_TIFF, IFL_TYPE_PSD, IFL_TYPE_PCX};
    for (const SaveFilter& filter : saveFilters()) {
        SCOPED_TRACE(filter.description);
        const fs::path target = m_folder.path() / (std::string("out") + filter.extension);
        const FileOutcome outcome = writePicture(m_library, picture, filter.fileType, target, 90);
        ASSERT_TRUE(outcome.ok()) << outcome.error;
        const PictureRead read = readPicture(m_library, target);
        ASSERT_TRUE(read.ok()) << read.error;
        EXPECT_EQ(read.fileType, filter.fileType);
        EXPECT_EQ(read.image.width(), 33);
        EXPECT_EQ(read.image.height(), 17);
        if (lossless.count(filter.fileType) == 1) {
            EXPECT_TRUE(read.image == picture);
        }
    }
    EXPECT_TRUE(picture == before);
    EXPECT_EQ(test::folderEntries(m_folder.path()).size(), saveFilters().size());
}

// Types written straight from the picture need no copy of it: a save must not double the
// memory a large picture takes.
TEST_F(PictureWriterTest, TypesWithoutPreparationMakeNoCopyOfThePicture) {
    const Image picture = test::gradient(320, 240);
    for (int type : {IFL_TYPE_BMP, IFL_TYPE_EMF, IFL_TYPE_JPEG, IFL_TYPE_PCX, IFL_TYPE_PPM,
                     IFL_TYPE_PSD, IFL_TYPE_TGA, IFL_TYPE_TIFF, IFL_TYPE_WMF}) {
        SCOPED_TRACE(type);
        g_largestAllocation = 0;
        g_watchingAllocations = true;
        const FileOutcome outcome = writePicture(m_library, picture, type, m_folder.path() / "x", 95);
        g_watchingAllocations = false;
        EXPECT_TRUE(outcome.ok()) << outcome.error;
        EXPECT_LT(g_largestAllocation.load(), picture.byteCount());
    }
}

// The PNG writer takes the rows bottom to top and is handed the picture's own rows in that
// order: no copy of the picture, which would cost 54 MB at 18 megapixels.
TEST_F(PictureWriterTest, APngSaveMakesNoCopyOfThePicture) {
    const Image picture = test::gradient(640, 480);
    const fs::path target = m_folder.path() / "in-place.png";
    g_largestMalloc = 0;
    g_watchingMalloc = true;
    const FileOutcome outcome = writePicture(m_library, picture, IFL_TYPE_PNG, target, 95);
    g_watchingMalloc = false;
    ASSERT_TRUE(outcome.ok()) << outcome.error;
    EXPECT_LT(g_largestMalloc.load(), picture.byteCount());
    const PictureRead read = readPicture(m_library, target);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_TRUE(read.image == picture);
}

TEST_F(PictureWriterTest, GreyTypesWriteTheLibrarysGreyLevels) {
    const Image picture = test::gradient(16, 9);
    std::vector<std::uint8_t> grey(16 * 9);
    ASSERT_EQ(m_library.imageToGrayScale8Bit(picture.data(), 16, 9, 3, 48, grey.data(), 16, 0), 0);
    const fs::path pgm = m_folder.path() / "grey.pgm";
    const fs::path pbm = m_folder.path() / "bits.pbm";
    ASSERT_TRUE(writePicture(m_library, picture, IFL_TYPE_PGM, pgm, 95).ok());
    ASSERT_TRUE(writePicture(m_library, picture, IFL_TYPE_PBM, pbm, 95).ok());
    const PictureRead greyRead = readPicture(m_library, pgm);
    const PictureRead bitsRead = readPicture(m_library, pbm);
    ASSERT_TRUE(greyRead.ok() && bitsRead.ok());
    for (int i = 0; i < 16 * 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(greyRead.image.data()[3 * i], grey[i]);
        EXPECT_EQ(bitsRead.image.data()[3 * i], grey[i] > 127 ? 255 : 0);  // threshold 127
    }
}

// As Save As writes the dialog's choice: the name settled first, then that type at that name.
TEST_F(PictureWriterTest, SaveAsWritesTheChosenTypeUnderItsExtension) {
    const std::string typed = (m_folder.path() / "out.bmp").string();
    const SavedName name = savedNameFor(typed, 8);
    const FileOutcome outcome = writePicture(m_library, test::gradient(10, 6), name.fileType, name.path, 95);
    ASSERT_TRUE(outcome.ok()) << outcome.error;
    EXPECT_EQ(name.path, (m_folder.path() / "out.png").string());
    EXPECT_EQ(name.caption, " Orvantix:   out.png ");
    EXPECT_EQ(readPicture(m_library, name.path).fileType, IFL_TYPE_PNG);
    EXPECT_EQ(test::folderEntries(m_folder.path()), std::vector<std::string>{"out.png"});
}

TEST_F(PictureWriterTest, TheLongestFileNamesCanBeWritten) {
    const std::string name = std::string(251, 'n') + ".bmp";  // 255 bytes, the most there is
    ASSERT_TRUE(writePicture(m_library, test::gradient(3, 3), IFL_TYPE_BMP,
                             m_folder.path() / name, 95).ok());
    EXPECT_EQ(test::folderEntries(m_folder.path()), std::vector<std::string>{name});
}

TEST_F(PictureWriterTest, ReplacingAFileKeepsItsPermissions) {
    const fs::path target = m_folder.path() / "keep.bmp";
    ASSERT_TRUE(writePicture(m_library, test::gradient(4, 4), IFL_TYPE_BMP, target, 95).ok());
    ::chmod(target.c_str(), 0640);
    ASSERT_TRUE(writePicture(m_library, test::gradient(8, 2), IFL_TYPE_BMP, target, 95).ok());
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(readPicture(m_library, target).image.width(), 8);
}

TEST_F(PictureWriterTest, FailuresLeaveTheOldFileAndSayWhy) {
    const std::string old = "the old picture";
    test::ReadOnlyFolder locked(m_folder.path() / "locked", {{"old.bmp", old}});
    test::FullDisk disk(m_folder.path() / "disk");
    test::writeFile(disk.path() / "old.bmp", old);
    const Image big = test::gradient(400, 400);

    struct Case {
        const char* name;
        fs::path target;
        int type;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"read-only folder", locked.path() / "old.bmp", IFL_TYPE_BMP, "locked"},
        {"full disk", disk.path() / "old.bmp", IFL_TYPE_BMP, "old.bmp"},
        {"missing folder", m_folder.path() / "nowhere" / "old.bmp", IFL_TYPE_BMP, "nowhere"},
        {"type without a writer", m_folder.path() / "x.pcd", IFL_TYPE_PCD, "no writer"},
    };
    disk.fill();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileOutcome outcome = writePicture(m_library, big, c.type, c.target, 95);
        EXPECT_FALSE(outcome.ok());
        EXPECT_NE(outcome.error.find(c.reasonPart), std::string::npos) << outcome.error;
    }
    disk.release();
    EXPECT_EQ(test::readFile(locked.path() / "old.bmp"), old);
    EXPECT_EQ(test::readFile(disk.path() / "old.bmp"), old);
    EXPECT_EQ(test::folderEntries(disk.path()), std::vector<std::string>{"old.bmp"});
    EXPECT_FALSE(fs::exists(m_folder.path() / "x.pcd"));
}

TEST_F(PictureWriterTest, EveryWriterReportsAFullDiskNamingTheTarget) {
    test::FullDisk disk(m_folder.path() / "disk");
    const Image big = test::noise(300, 300);
    disk.fill(1024);
    for (const SaveFilter& filter : saveFilters()) {
        SCOPED_TRACE(filter.description);
        const FileOutcome outcome =
            writePicture(m_library, big, filter.fileType, disk.path() / "x", 95);
        EXPECT_FALSE(outcome.ok());
        // The message names the file being saved, never the hidden file it was written into.
        EXPECT_EQ(outcome.error.find(".part"), std::string::npos) << outcome.error;
        EXPECT_EQ(outcome.error.rfind("cannot write " + (disk.path() / "x").string() + ": ", 0), 0u) << outcome.error;
    }
    disk.release();
    EXPECT_TRUE(test::folderEntries(disk.path()).empty());
}

}  // namespace
}  // namespace orvantix::files
