// A camera's metadata travels from the file read to the files Save As and the batch write, as
// exiftool (not our reader) sees it, while the pixels written stay those of a plain save.
#include "document/picture_reader.h"
#include "files/batch_engine.h"
#include "files/picture_writer.h"
#include "files/save_filters.h"
#include "geometry/picture_transform.h"
#include "support/files_test_support.h"
#include "support/metadata_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orvantix::files::test {
namespace {

using orvantix::test::exiftoolTags;

// A 640 x 480 JPEG from a camera that stored it turned (orientation 6), with an Adobe RGB
// profile: read upright it is 480 x 640.
fs::path cameraPicture(const fs::path& folder) {
    const fs::path path = folder / "camera.jpg";
    EXPECT_TRUE(writePicture(library(), gradient(640, 480), IFL_TYPE_JPEG, path, 90).ok());
    orvantix::test::addCameraMetadata(path, orvantix::test::adobeRgbProfile());
    return path;
}

void expectCarried(const fs::path& file, std::int32_t width, std::int32_t height) {
    auto tags = exiftoolTags(file);
    EXPECT_EQ(tags["Make"], orvantix::test::kCameraMake);
    EXPECT_EQ(tags["Model"], orvantix::test::kCameraModel);
    EXPECT_EQ(tags["DateTimeOriginal"], orvantix::test::kDateTaken);
    EXPECT_NEAR(std::atof(tags["GPSLatitude"].c_str()), orvantix::test::kLatitude, 1e-4);
    EXPECT_NEAR(std::atof(tags["GPSLongitude"].c_str()), orvantix::test::kLongitude, 1e-4);
    EXPECT_EQ(tags["ProfileDescription"], orvantix::test::kAdobeRgbDescription);
    EXPECT_EQ(tags["Orientation"], "1");
    EXPECT_EQ(tags["ExifImageWidth"], std::to_string(width));
    EXPECT_EQ(tags["ExifImageHeight"], std::to_string(height));
    EXPECT_EQ(tags.count("ThumbnailImage"), 0u);
}

TEST(MetadataCarry, SaveAsAfterAResizeKeepsTheCamerasMetadataWithTheNewSize) {
    ScratchFolder folder;
    PictureRead read = readPicture(library(), cameraPicture(folder.path()));
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_FALSE(read.metadata.empty());
    ASSERT_EQ(read.image.width(), 480);
    ASSERT_TRUE(resizePicture(library(), read.image, 240, 320, IFL_RESIZE_BETTER).empty());

    for (const int type : {IFL_TYPE_JPEG, IFL_TYPE_PNG, IFL_TYPE_TIFF}) {
        const SaveFilter* filter = saveFilterByFileType(type);
        ASSERT_NE(filter, nullptr);
        SCOPED_TRACE(filter->extension);
        const fs::path target = folder.path() / ("saved" + filter->extension);
        const FileOutcome saved = writePicture(library(), read.image, type, target, 90, read.metadata);
        ASSERT_TRUE(saved.ok()) << saved.error;
        EXPECT_EQ(saved.metadataLeftOut, "");
        expectCarried(target, 240, 320);

        // Bit for bit the pixels of the same save without metadata.
        const fs::path plain = folder.path() / ("plain" + filter->extension);
        ASSERT_TRUE(writePicture(library(), read.image, type, plain, 90).ok());
        const PictureRead withMetadata = readPicture(library(), target);
        const PictureRead without = readPicture(library(), plain);
        ASSERT_TRUE(withMetadata.ok() && without.ok());
        EXPECT_TRUE(withMetadata.image == without.image);
    }
}

TEST(MetadataCarry, TheBatchCarriesEachFilesOwnMetadata) {
    ScratchFolder folder;
    const fs::path input = cameraPicture(folder.path());
    BatchValues values;  // fit to 400 x 300 into the subfolder "Small Copy"
    ProgressCounter progress;
    const BatchReport report = runBatch(library(), {input}, values, 90, progress);
    ASSERT_EQ(report.count(BatchFileResult::Status::Written), 1) << report.summary();
    const fs::path output = report.files.front().output;
    const PictureRead written = readPicture(library(), output);
    ASSERT_TRUE(written.ok());
    EXPECT_LT(written.image.width(), 480);
    expectCarried(output, written.image.width(), written.image.height());
}

}  // namespace
}  // namespace orvantix::files::test
