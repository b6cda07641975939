/*
 * Drives runBatch over real picture files in a scratch folder and checks the per-file report, the
 * summary text, the files left on disk, the progress counter and the two callbacks. The fixture
 * writes inputs through the shared library, builds save options around a fit-to-rectangle resize,
 * and records the size each finished file was shown at and how often the open picture was closed.
 * Each test lays out its inputs, runs one or more batches through run, then reads the outputs back
 * with readPicture to check their type and size. The cases cover unreadable and refused names,
 * overwrite and conversion, originals that must survive a refusing folder or disk, copies named
 * like their original, a subfolder outside the pictures' folder, two inputs mapped to one output,
 * and an empty selection.
 */
#include "document/picture_reader.h"
#include "files/batch_engine.h"
#include "files/batch_naming.h"
#include "files/picture_writer.h"
#include "support/files_test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace orvantix::files {
namespace {

namespace fs = std::filesystem;
using Status = BatchFileResult::Status;

// m_shown and m_closed are not reset between runs, so a second run in the same test adds to them;
// the empty-selection test relies on this when it expects one close after two runs.
class BatchEngineTest : public ::testing::Test {
protected:
    // Writes a gradient of the given size as a picture of the given library type. ASSERT_TRUE here
    // ends only this helper, not the calling test, so a failed write shows up later as a missing
    // or unreadable input.
    void writeInput(const fs::path& path, int type, std::int32_t width, std::int32_t height) {
        const FileOutcome outcome =
            writePicture(m_library, test::gradient(width, height), type, path, 95);
        ASSERT_TRUE(outcome.ok()) << outcome.error;
    }

    // Each flag is 0 or 1 and turns one save option on. sizeMode 1 with rectangleChoice 3 fits
    // inside 400 by 300 keeping the aspect, and enlarges too, as the expectations show: 800x600
    // gives 400x300, 300x600 gives 150x300, 200x100 gives 400x200.
    static BatchValues fitTo400x300(int overwrite, int subfolder, int prefix, int suffix) {
        BatchValues values;
        values.sizeMode = 1;
        values.rectangleChoice = 3;
        values.overwrite = overwrite;
        values.createSubfolder = subfolder;
        values.usePrefix = prefix;
        values.useSuffix = suffix;
        // Kept with the leading blanks of its right-aligned field in the values file; output names
        // such as a_Small.jpg show the engine drops them.
        values.suffix = "    _Small";
        values.subfolderName = "Small Copy";
        return values;
    }

    // Runs one batch and records, keyed by file name, the width and height of the picture each
    // finished file was shown at; a name run twice keeps only its last size.
    BatchReport run(const std::vector<fs::path>& selection, const BatchValues& values) {
        BatchCallbacks callbacks;
        callbacks.fileDone = [this](const BatchFileResult& result, const Image& picture) {
            m_shown[result.input.filename().string()] = {picture.width(), picture.height()};
        };
        callbacks.closePicture = [this] { ++m_closed; };
        return runBatch(m_library, selection, values, 95, m_progress, callbacks);
    }

    test::ScratchFolder m_folder;
    // One library object shared by every test; the fixture only refers to it.
    const ImageLibrary& m_library = test::library();
    ProgressCounter m_progress;
    std::map<std::string, std::pair<int, int>> m_shown;
    int m_closed = 0;
};

TEST_F(BatchEngineTest, BadFilesAreReportedAndTheOthersStillGetDone) {
    const fs::path in = m_folder.path();
    // The inputs test a '.' inside the name, a space, non-ASCII letters and an upper-case
    // extension.
    writeInput(in / "a.jpg", IFL_TYPE_JPEG, 800, 600);
    writeInput(in / "my.holiday photo.png", IFL_TYPE_PNG, 300, 600);
    writeInput(in / "Fête d'été.Tiff", IFL_TYPE_TIFF, 200, 100);
    // Has a picture name but no picture inside, so it is read and fails; notes.txt has no picture
    // name, so it is skipped before any reading.
    test::writeFile(in / "broken.jpg", "this is not a picture");
    test::writeFile(in / "notes.txt", "not even a picture name");

    // missing.jpg is never written, so reading it fails.
    const std::vector<fs::path> selection = {in / "a.jpg", in / "missing.jpg", in / "notes.txt",
                                             in / "my.holiday photo.png", in / "broken.jpg",
                                             in / "Fête d'été.Tiff"};
    // Subfolder and suffix on, prefix and overwrite off.
    const BatchReport report = run(selection, fitTo400x300(0, 1, 0, 1));

    struct Expected {
        Status status;
        const char* output;  // inside "Small Copy"
        int width;
        int height;
    };
    // Rows follow the selection's order. Output names keep the part before the first '.', so
    // my.holiday photo.png becomes my_Small.png, and the extension is written in lower case, so
    // .Tiff becomes .tiff.
    const Expected expected[] = {
        {Status::Written, "a_Small.jpg", 400, 300},
        {Status::Failed, "", 0, 0},
        {Status::Skipped, "", 0, 0},
        {Status::Written, "my_Small.png", 150, 300},
        {Status::Failed, "", 0, 0},
        {Status::Written, "Fête d'été_Small.tiff", 400, 200},
    };
    ASSERT_EQ(report.files.size(), 6u);
    for (std::size_t i = 0; i < report.files.size(); ++i) {
        const BatchFileResult& file = report.files[i];
        SCOPED_TRACE(file.input.string());
        EXPECT_EQ(file.input, selection[i]);
        EXPECT_EQ(file.status, expected[i].status) << file.reason;
        if (file.status == Status::Failed) {
            // A failure's reason names the file it is about.
            EXPECT_NE(file.reason.find(file.input.filename().string()), std::string::npos)
                << file.reason;
        }
        if (file.status != Status::Written) continue;
        EXPECT_EQ(file.output, in / "Small Copy" / expected[i].output);
        const PictureRead read = readPicture(m_library, file.output);
        ASSERT_TRUE(read.ok()) << read.error;
        EXPECT_EQ(read.image.width(), expected[i].width);
        EXPECT_EQ(read.image.height(), expected[i].height);
        // The size shown through fileDone is the size written.
        EXPECT_EQ(m_shown[file.input.filename().string()],
                  std::make_pair(expected[i].width, expected[i].height));
    }
    EXPECT_EQ(m_shown.size(), 6u);  // every file of the selection, read or not
    EXPECT_TRUE(report.anyFailed());
    EXPECT_EQ(report.count(Status::Written), 3);
    const std::string summary = report.summary();
    EXPECT_NE(summary.find("3 written, 1 skipped, 2 failed."), std::string::npos) << summary;
    EXPECT_NE(summary.find("missing.jpg"), std::string::npos);
    EXPECT_NE(summary.find("broken.jpg"), std::string::npos);
    // Five accepted names: five advances of 20.
    EXPECT_EQ(m_progress.advances(), 5);
    EXPECT_EQ(m_progress.position(), 100);
    // The run closes its progress when it ends.
    EXPECT_FALSE(m_progress.isOpen());
    // One run closes the open picture once, however many files it holds.
    EXPECT_EQ(m_closed, 1);
    // A failed input is left as it was.
    EXPECT_EQ(test::readFile(in / "broken.jpg"), "this is not a picture");
}

TEST_F(BatchEngineTest, OverwriteReplacesEachOriginalAndConvertRenames) {
    const fs::path in = m_folder.path();
    writeInput(in / "big.bmp", IFL_TYPE_BMP, 1000, 500);
    writeInput(in / "x.bmp", IFL_TYPE_BMP, 640, 480);
    // Overwrite alone, with method 1.
    BatchValues values = fitTo400x300(1, 0, 0, 0);
    values.method = 1;
    BatchReport report = run({in / "big.bmp"}, values);
    ASSERT_EQ(report.count(Status::Written), 1) << report.summary();
    // 1000x500 fitted to 400x300 is 400x200, written over the input.
    EXPECT_EQ(readPicture(m_library, in / "big.bmp").image.width(), 400);
    EXPECT_EQ(readPicture(m_library, in / "big.bmp").image.height(), 200);

    // destinationType 1 converts to the pattern's type; sizeMode 2 scales by percent, so 640
    // becomes 320.
    values.destinationType = 1;
    values.convertToPattern = "*.JPG";
    values.sizeMode = 2;
    values.percent = 50;
    report = run({in / "x.bmp"}, values);
    ASSERT_EQ(report.count(Status::Written), 1) << report.summary();
    const PictureRead read = readPicture(m_library, in / "x.jpg");
    EXPECT_EQ(read.fileType, IFL_TYPE_JPEG);
    EXPECT_EQ(read.image.width(), 320);
    // Overwrite is still on, but the converted copy has another name, so x.bmp is kept beside it.
    EXPECT_EQ(readPicture(m_library, in / "x.bmp").image.width(), 640);  // the original stays
    // No subfolder and no other file appears.
    EXPECT_EQ(test::folderEntries(in), (std::vector<std::string>{"big.bmp", "x.bmp", "x.jpg"}));
}

TEST_F(BatchEngineTest, NoOriginalIsLostWhenTheFolderOrTheDiskRefuses) {
    const fs::path source = m_folder.path() / "source";
    fs::create_directories(source);
    writeInput(source / "one.png", IFL_TYPE_PNG, 200, 200);
    writeInput(source / "two.bmp", IFL_TYPE_BMP, 150, 100);
    // The inputs' bytes, compared against after every run.
    const std::map<std::string, std::string> originals = {
        {"one.png", test::readFile(source / "one.png")},
        {"two.bmp", test::readFile(source / "two.bmp")}};

    // Given the same two files as contents.
    test::ReadOnlyFolder locked(m_folder.path() / "locked", originals);
    test::FullDisk disk(m_folder.path() / "disk");
    // The inputs are put on the disk before it is filled, so only the writing of a copy is
    // refused.
    for (const auto& [name, contents] : originals) test::writeFile(disk.path() / name, contents);
    disk.fill();

    for (const fs::path& folder : {locked.path(), disk.path()}) {
        SCOPED_TRACE(folder.string());
        // Once replacing in place, once writing prefixed and suffixed copies to a subfolder.
        for (const BatchValues& values : {fitTo400x300(1, 0, 0, 0), fitTo400x300(0, 1, 1, 1)}) {
            const BatchReport report = run({folder / "one.png", folder / "two.bmp"}, values);
            // Both files fail in every folder and mode, and each original still reads back with
            // its first bytes.
            EXPECT_EQ(report.count(Status::Failed), 2) << report.summary();
            for (const auto& [name, contents] : originals)
                EXPECT_TRUE(test::readFile(folder / name) == contents) << name;
        }
    }
    // Frees the disk before it is listed.
    disk.release();
    // The subfolder is made before the write that fails; nothing half-written is left in it.
    EXPECT_EQ(test::folderEntries(disk.path()),
              (std::vector<std::string>{"Small Copy", "one.png", "two.bmp"}));
    EXPECT_TRUE(test::folderEntries(disk.path() / "Small Copy").empty());
}

// Save options that name the original itself (a blank name from a damaged values file, a
// subfolder that leads back to the input folder) must not replace it: only "Overwrite
// original files" may.
TEST_F(BatchEngineTest, ACopyNamedLikeItsOriginalIsNotWritten) {
    const fs::path in = m_folder.path();
    writeInput(in / "a.jpg", IFL_TYPE_JPEG, 800, 600);
    const std::string original = test::readFile(in / "a.jpg");
    // A link to the input folder itself, so a subfolder of that name is the input folder.
    fs::create_directory_symlink(".", in / "Back Here");

    struct Case {
        const char* name;
        BatchValues values;
    };
    // Each value is blank once blanks are dropped; the suffix also holds three NUL characters, and
    // the expected skip shows these are dropped as well.
    BatchValues blankSubfolder = fitTo400x300(0, 1, 0, 0);
    blankSubfolder.subfolderName = std::string(255, ' ');
    BatchValues blankPrefix = fitTo400x300(0, 0, 1, 0);
    blankPrefix.prefix = std::string(10, ' ');
    BatchValues blankSuffix = fitTo400x300(0, 0, 0, 1);
    blankSuffix.suffix = std::string(3, '\0') + "  ";
    BatchValues linkedSubfolder = fitTo400x300(0, 1, 0, 0);
    linkedSubfolder.subfolderName = "Back Here";
    const Case cases[] = {{"blank subfolder name", blankSubfolder},
                          {"blank prefix", blankPrefix},
                          {"blank suffix", blankSuffix},
                          {"subfolder linked to the input folder", linkedSubfolder}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BatchReport report = run({in / "a.jpg"}, c.values);
        ASSERT_EQ(report.files.size(), 1u);
        // Skipped, not failed: the copy would be the original, and the reason says so by naming
        // a.jpg and the word original.
        EXPECT_EQ(report.files[0].status, Status::Skipped);
        EXPECT_NE(report.files[0].reason.find("a.jpg"), std::string::npos) << report.files[0].reason;
        EXPECT_NE(report.files[0].reason.find("original"), std::string::npos)
            << report.files[0].reason;
        // The skip reason appears in the summary word for word.
        EXPECT_NE(report.summary().find(report.files[0].reason), std::string::npos)
            << report.summary();
        EXPECT_TRUE(test::readFile(in / "a.jpg") == original);
    }
    // Neither a copy nor a subfolder was made.
    EXPECT_EQ(test::folderEntries(in), (std::vector<std::string>{"Back Here", "a.jpg"}));

    // Overwrite is the one option that replaces the original.
    const BatchReport overwritten = run({in / "Back Here" / "a.jpg"}, fitTo400x300(1, 0, 0, 0));
    // The input is named through the link; with overwrite the engine writes it, and the file under
    // its real path now holds the 400-wide copy.
    EXPECT_EQ(overwritten.count(Status::Written), 1) << overwritten.summary();
    EXPECT_EQ(readPicture(m_library, in / "a.jpg").image.width(), 400);
}

// A subfolder name that leads out of the pictures' folder (a values file may hold one) would
// put the copies over same-named files elsewhere, the overwrite switch off: nothing is written.
TEST_F(BatchEngineTest, ASubfolderNameOutsideThePicturesFolderIsRefused) {
    // photos is a child of the scratch folder, so ".." leads to the folder that holds another
    // a.jpg.
    const fs::path in = m_folder.path() / "photos";
    fs::create_directory(in);
    writeInput(in / "a.jpg", IFL_TYPE_JPEG, 800, 600);
    const std::string parentFile = "the parent folder's own a.jpg";
    test::writeFile(m_folder.path() / "a.jpg", parentFile);
    // Parent, blanks around the parent, the folder itself, a path below the parent, an absolute
    // path and a nested path: each is refused with the same text.
    for (const char* name : {"..", "  ..  ", ".", "../elsewhere", "/tmp", "sub/folder"}) {
        SCOPED_TRACE(name);
        BatchValues values = fitTo400x300(0, 1, 0, 0);
        values.subfolderName = name;
        const BatchReport report = run({in / "a.jpg"}, values);
        ASSERT_EQ(report.files.size(), 1u);
        EXPECT_EQ(report.files[0].status, Status::Skipped);
        EXPECT_NE(report.files[0].reason.find(kSubfolderOutsideText), std::string::npos)
            << report.files[0].reason;
    }
    // The parent's file is untouched and nothing was added beside the input.
    EXPECT_EQ(test::readFile(m_folder.path() / "a.jpg"), parentFile);
    EXPECT_EQ(test::folderEntries(in), std::vector<std::string>{"a.jpg"});
}

// Names that differ only after their first '.' give one output name; the first file to get
// it keeps it.
TEST_F(BatchEngineTest, AnOutputThisRunHasWrittenIsNotWrittenAgain) {
    const fs::path in = m_folder.path();
    writeInput(in / "a.1.png", IFL_TYPE_PNG, 800, 600);
    writeInput(in / "a.2.png", IFL_TYPE_PNG, 600, 800);
    writeInput(in / "b.png", IFL_TYPE_PNG, 400, 400);
    BatchValues values = fitTo400x300(0, 1, 0, 0);
    values.destinationType = 1;
    values.convertToPattern = "*.JPG";
    // a.1.png and a.2.png both map to a.jpg, and b.png is named twice.
    const BatchReport report = run({in / "a.1.png", in / "a.2.png", in / "b.png", in / "b.png"}, values);
    ASSERT_EQ(report.files.size(), 4u);
    EXPECT_EQ(report.files[0].status, Status::Written) << report.files[0].reason;
    EXPECT_EQ(report.files[2].status, Status::Written) << report.files[2].reason;
    // Indices 1 and 3 are the second of each pair: each is skipped with the same output as the
    // file before it, and its reason names both.
    for (const std::size_t second : {1u, 3u}) {
        const BatchFileResult& file = report.files[second];
        SCOPED_TRACE(file.input.string());
        EXPECT_EQ(file.status, Status::Skipped);
        EXPECT_EQ(file.output, report.files[second - 1].output);
        EXPECT_NE(file.reason.find(file.input.filename().string()), std::string::npos) << file.reason;
        EXPECT_NE(file.reason.find(file.output.string()), std::string::npos) << file.reason;
    }
    EXPECT_NE(report.summary().find("2 written, 2 skipped, 0 failed."), std::string::npos)
        << report.summary();
    // The first file's copy is the one kept: 800 x 600 fitted to 400 x 300.
    const PictureRead kept = readPicture(m_library, in / "Small Copy" / "a.jpg");
    EXPECT_EQ(kept.image.width(), 400);
    EXPECT_EQ(kept.image.height(), 300);
    EXPECT_EQ(test::folderEntries(in / "Small Copy"), (std::vector<std::string>{"a.jpg", "b.jpg"}));

    // A later run may replace what an earlier one wrote.
    const BatchReport again = run({in / "a.2.png"}, values);
    // A new run does not remember earlier outputs.
    EXPECT_EQ(again.count(Status::Written), 1) << again.summary();
    // 600x800 fitted to 400x300 is bound by height: 300 tall and 600*300/800 = 225 wide.
    EXPECT_EQ(readPicture(m_library, in / "Small Copy" / "a.jpg").image.width(), 225);
}

// A copy's extension names what it holds, in lower case as Save As writes it, whatever the
// original's last part was.
TEST_F(BatchEngineTest, CopiesAreNamedByTheTypeWritten) {
    const fs::path in = m_folder.path();
    // The name's last part says bak, but the contents are JPEG.
    writeInput(in / "x.jpg.bak", IFL_TYPE_JPEG, 80, 60);
    writeInput(in / "y.PNG", IFL_TYPE_PNG, 80, 60);
    // Prefix and suffix on; the prefix is the default SmallCopy_.
    const BatchReport report = run({in / "x.jpg.bak", in / "y.PNG"}, fitTo400x300(0, 0, 1, 1));
    ASSERT_EQ(report.count(Status::Written), 2) << report.summary();
    // x.jpg.bak keeps x, the part before the first '.', and takes .jpg from the JPEG written.
    EXPECT_EQ(readPicture(m_library, in / "SmallCopy_x_Small.jpg").fileType, IFL_TYPE_JPEG);
    EXPECT_EQ(readPicture(m_library, in / "SmallCopy_y_Small.png").fileType, IFL_TYPE_PNG);
    EXPECT_FALSE(fs::exists(in / "SmallCopy_x_Small.bak"));
}

TEST_F(BatchEngineTest, AnEmptySelectionAsksForFilesAndClosesNothing) {
    // An empty selection ends before a run starts: a message, and no picture closed.
    const BatchReport report = run({}, fitTo400x300(1, 0, 0, 0));
    ASSERT_TRUE(report.message.has_value());
    EXPECT_EQ(report.message->text,
              "You first need to select the files you would like to batch resize.");
    EXPECT_EQ(report.message->caption, "Batch Resize");
    EXPECT_EQ(m_closed, 0);

    // Names that are all refused still make a run, which closes the picture.
    const BatchReport refused = run({m_folder.path() / "y.txt"}, fitTo400x300(1, 0, 0, 0));
    EXPECT_FALSE(refused.message.has_value());
    // y.txt is refused by its name, so it is skipped.
    EXPECT_EQ(refused.count(Status::Skipped), 1);
    EXPECT_EQ(m_closed, 1);
}

}  // namespace
}  // namespace orvantix::files
