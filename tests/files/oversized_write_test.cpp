// A picture larger than the chosen type can hold: the library's reason names the size and the
// limit, the old file stays as it was, no partial file is left beside it, and a batch goes on
// with the next picture.
#include "document/progress.h"
#include "files/batch_engine.h"
#include "files/picture_writer.h"
#include "support/files_test_support.h"

#include <gtest/gtest.h>

namespace orvantix::files {
namespace {

namespace fs = std::filesystem;

TEST(OversizedWrite, TheReasonNamesTheLimitAndTheOldFileStaysAlone) {
    const ImageLibrary& library = test::library();
    const struct {
        const char* name;
        int type;
        std::int32_t width;
        std::int32_t height;
        const char* limit;
    } cases[] = {
        {"old.tga", IFL_TYPE_TGA, 65536, 1, "65535 pixels a side"},
        {"old.pcx", IFL_TYPE_PCX, 1, 32769, "32766 x 32768"},
        // Beyond the width ImageMagick, which writes PSD, takes: it used to end the program.
        {"old.psd", IFL_TYPE_PSD, 16001, 2, "16000 x 16000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder folder;
        const fs::path target = folder.path() / c.name;
        test::writeFile(target, "the old picture");
        const FileOutcome outcome =
            writePicture(library, test::gradient(c.width, c.height), c.type, target, 95);
        EXPECT_FALSE(outcome.ok());
        EXPECT_NE(outcome.error.find(c.limit), std::string::npos) << outcome.error;
        EXPECT_EQ(test::readFile(target), "the old picture");
        EXPECT_EQ(test::folderEntries(folder.path()), std::vector<std::string>{c.name});
    }
}

TEST(OversizedWrite, ABatchReportsThePictureAndGoesOnWithTheNext) {
    const ImageLibrary& library = test::library();
    test::ScratchFolder folder;
    const fs::path in = folder.path();
    for (const auto& [name, width] : {std::pair{"a_wide.bmp", 8000}, std::pair{"b_small.bmp", 100}})
        ASSERT_TRUE(writePicture(library, test::gradient(width, 2), IFL_TYPE_BMP, in / name, 95).ok());
    BatchValues values;
    values.sizeMode = 2;
    values.percent = 900;  // 8000 pixels become 72000, more than a TGA holds
    values.destinationType = 1;
    values.convertToPattern = "*.TGA";
    values.createSubfolder = 1;
    values.subfolderName = "Larger";
    ProgressCounter progress;
    const BatchReport report =
        runBatch(library, {in / "a_wide.bmp", in / "b_small.bmp"}, values, 95, progress, {});
    ASSERT_EQ(report.files.size(), 2u);
    EXPECT_EQ(report.files[0].status, BatchFileResult::Status::Failed);
    EXPECT_NE(report.files[0].reason.find("72000 x 18 pixels"), std::string::npos)
        << report.files[0].reason;
    EXPECT_EQ(report.files[1].status, BatchFileResult::Status::Written) << report.files[1].reason;
    const std::vector<std::string> written = test::folderEntries(in / "Larger");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(fs::path(written[0]).stem(), "b_small");
}

}  // namespace
}  // namespace orvantix::files
