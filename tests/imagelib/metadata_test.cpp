// Metadata through the entry points: what a camera wrote is read, carried into every type that
// holds it (checked with exiftool, a reader that is not ours), and damaged metadata never stops
// a picture from being read or written.
#include "metadata/metadata_set.h"
#include "support/metadata_fixture.h"

#include <orvantix/ifl.h>

#include <exiv2/cr2image.hpp>
#include <exiv2/image.hpp>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace orvantix::test;

// Deleter for Metadata: it hands a block from IFL_ReadMetadata back to IFL_FreeMetadata when the
// unique_ptr goes, so an early ASSERT return in a test still frees it.
struct MetadataFree {
    void operator()(IflMetadata* metadata) const { IFL_FreeMetadata(metadata); }
};
using Metadata = std::unique_ptr<IflMetadata, MetadataFree>;

class MetadataTest : public ::testing::Test {
protected:
    // Each test gets a fresh folder named by process id, so parallel runs do not collide. SetUp
    // wipes any leftover from an earlier run before creating it, and TearDown removes it with
    // every file the test wrote.
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("orvantix-metadata-" + std::to_string(getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
};

// A 64 x 48 gradient, so lossless round trips show any changed byte.
std::vector<uint8_t> gradient(int32_t width, int32_t height) {
    // Three bytes per pixel, sized in size_t before multiplying. Each byte is i*7 mod 251: bytes
    // 0, 1 and 2 are 0, 7 and 14, and byte 36 is 252 mod 251 = 1. The values cycle every 251 bytes
    // while a row is 192, so rows differ from one another.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 % 251);
    return pixels;
}

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

// Copies IFL_GetLastError's message into a zeroed 1024-byte buffer and returns it up to the first
// NUL; the zero fill gives an empty string if nothing is written. The error code is not kept here.
std::string lastError() {
    std::array<char, 1024> reason{};
    IFL_GetLastError(reason.data(), static_cast<int>(reason.size()));
    return reason.data();
}

// What IFL_WriteMetadata returned, and the reasons it gave for the parts left out.
struct MetadataWrite {
    // Starts at -1, so a case where IFL_WriteMetadata was never called can be told apart from 0,
    // meaning nothing was left out.
    int leftOut = -1;
    std::string reason;
};

// Writes `pixels` (kWidth x kHeight) as `type`; with `metadata`, built in memory with the
// metadata put in, and `outcome` receives what IFL_WriteMetadata said.
bool writeType(const fs::path& path, int type, const IflMetadata* metadata = nullptr,
               MetadataWrite* outcome = nullptr, const std::vector<uint8_t>& pixels = gradient(kWidth, kHeight)) {
    const std::string name = path.string();
    // The in-memory option is asked for only when metadata will follow, because IFL_WriteMetadata
    // is then called on the open destination after the picture; a plain write passes 0.
    int options = metadata != nullptr ? IFL_DEST_IN_MEMORY : 0;
    // The name length passed counts the terminating NUL, as in every open call in this file.
    IflDest* dest = IFL_OpenFileDest(name.c_str(), static_cast<int>(name.size() + 1), &options);
    if (dest == nullptr) return false;
    const uint8_t* p = pixels.data();
    const int rowBytes = kWidth * 3;
    int result = IFL_ERROR;
    // Each writer takes 24-bit RGB rows of kWidth*3 bytes. The other numeric arguments are fixed
    // per type, so a file written with metadata and its plain twin go through identical settings.
    // An unlisted type leaves result at IFL_ERROR, and the function returns false.
    switch (type) {
    case IFL_TYPE_JPEG: result = IFL_WriteJPG(dest, p, kWidth, kHeight, 24, rowBytes, 90, 0, 0); break;
    case IFL_TYPE_PNG: result = IFL_WritePNG(dest, p, kWidth, kHeight, rowBytes, 8, nullptr, 0, 2, 0, 0, 0); break;
    case IFL_TYPE_TIFF: result = IFL_WriteTIFF(dest, p, kWidth, kHeight, 24, rowBytes, nullptr, 1, 0, 0); break;
    case IFL_TYPE_PSD: result = IFL_WritePSD(dest, p, kWidth, kHeight, 24, rowBytes, nullptr, 0); break;
    case IFL_TYPE_BMP: result = IFL_WriteBMP(dest, p, kWidth, kHeight, 24, rowBytes, nullptr, 0, 0, 0); break;
    default: break;
    }
    // Metadata goes in only after the picture was written successfully, and outcome must then be
    // non-null. The reason is taken right after the call, so it belongs to IFL_WriteMetadata and
    // not to the close that follows.
    if (metadata != nullptr && result == 0) {
        outcome->leftOut = IFL_WriteMetadata(dest, metadata, kWidth, kHeight);
        outcome->reason = lastError();
    }
    // The destination is closed even after a failed write; success needs both the close and the
    // writer to return 0.
    return IFL_CloseDest(dest) == 0 && result == 0;
}

// Returns null if the file will not open, otherwise whatever IFL_ReadMetadata gave, owned by the
// Metadata pointer. The tests use this metadata after its source has been closed.
Metadata readMetadata(const fs::path& path) {
    const std::string name = path.string();
    IflSource* source = IFL_OpenFileSource(name.c_str(), static_cast<int>(name.size() + 1));
    if (source == nullptr) return nullptr;
    Metadata metadata(IFL_ReadMetadata(source));
    IFL_CloseSource(source);
    return metadata;
}

// Returns an empty vector when the file will not open or no pixels come back. Otherwise it copies
// width*height*3 bytes, using the sizes IFL_ReadImage filled in, and hands the library's buffer to
// IFL_FreeBuffer. Comparing two results therefore compares whole pictures byte for byte.
std::vector<uint8_t> readPixels(const fs::path& path, int32_t& width, int32_t& height) {
    const std::string name = path.string();
    IflSource* source = IFL_OpenFileSource(name.c_str(), static_cast<int>(name.size() + 1));
    if (source == nullptr) return {};
    uint8_t* pixels = IFL_ReadImage(source, &width, &height, 0, 0);
    IFL_CloseSource(source);
    std::vector<uint8_t> copy;
    if (pixels != nullptr) copy.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 3);
    IFL_FreeBuffer(pixels);
    return copy;
}

// Reports what IFL_GuessFileType makes of the bytes on disk, or IFL_TYPE_UNKNOWN when the file
// will not open.
int fileType(const fs::path& path) {
    const std::string name = path.string();
    IflSource* source = IFL_OpenFileSource(name.c_str(), static_cast<int>(name.size() + 1));
    if (source == nullptr) return IFL_TYPE_UNKNOWN;
    const int type = IFL_GuessFileType(source);
    IFL_CloseSource(source);
    return type;
}

// A negative return from IFL_GetMetadataText becomes "(failed)". No expected value equals that, so
// a failed lookup shows as a mismatch rather than as an empty field.
std::string text(const IflMetadata* metadata, int field) {
    std::array<char, 1024> buffer{};
    if (IFL_GetMetadataText(metadata, field, buffer.data(), static_cast<int>(buffer.size())) < 0)
        return "(failed)";
    return buffer.data();
}

// A JPEG is written plain and then given the fixture's camera metadata and profile. All four parts
// come back, the fields read as text, and the returned profile has the size of the one put in.
// Here orientation reads "6", whereas written copies below must say "1".
TEST_F(MetadataTest, ReadsWhatTheCameraWrote) {
    const fs::path tagged = m_folder / "camera.jpg";
    ASSERT_TRUE(writeType(tagged, IFL_TYPE_JPEG));
    addCameraMetadata(tagged, adobeRgbProfile());

    const Metadata metadata = readMetadata(tagged);
    ASSERT_NE(metadata, nullptr);
    EXPECT_EQ(IFL_GetMetadataParts(metadata.get()),
              IFL_METADATA_EXIF | IFL_METADATA_XMP | IFL_METADATA_IPTC | IFL_METADATA_PROFILE);
    EXPECT_EQ(text(metadata.get(), IFL_FIELD_CAMERA), "Orvantix Test Camera 7");
    EXPECT_EQ(text(metadata.get(), IFL_FIELD_DATE_TAKEN), kDateTaken);
    EXPECT_EQ(text(metadata.get(), IFL_FIELD_ORIENTATION), "6");
    EXPECT_EQ(text(metadata.get(), IFL_FIELD_PROFILE_DESCRIPTION), kAdobeRgbDescription);
    // An empty IFL_FIELD_DROPPED means nothing was discarded while reading.
    EXPECT_EQ(text(metadata.get(), IFL_FIELD_DROPPED), "");
    std::size_t size = 0;
    EXPECT_NE(IFL_GetColourProfile(metadata.get(), &size), nullptr);
    EXPECT_EQ(size, adobeRgbProfile().size());
}

TEST_F(MetadataTest, EveryTypeThatHoldsMetadataKeepsItWithTheNewSizeUprightAndNoThumbnail) {
    const fs::path tagged = m_folder / "camera.jpg";
    ASSERT_TRUE(writeType(tagged, IFL_TYPE_JPEG));
    addCameraMetadata(tagged, adobeRgbProfile());
    const Metadata metadata = readMetadata(tagged);
    ASSERT_NE(metadata, nullptr);

    // The types expected to take metadata; BMP, which cannot, has its own test.
    const std::array<std::pair<int, const char*>, 4> types = {{{IFL_TYPE_JPEG, "out.jpg"},
                                                               {IFL_TYPE_PNG, "out.png"},
                                                               {IFL_TYPE_TIFF, "out.tif"},
                                                               {IFL_TYPE_PSD, "out.psd"}}};
    for (const auto& [type, name] : types) {
        SCOPED_TRACE(name);
        const fs::path target = m_folder / name;
        const fs::path plain = m_folder / (std::string("plain-") + name);
        MetadataWrite written;
        // Each type is written twice, with and without metadata, so the pixels can be compared
        // against a twin that went through the same writer with the same settings.
        ASSERT_TRUE(writeType(target, type, metadata.get(), &written));
        ASSERT_TRUE(writeType(plain, type));
        // Exiv2 writes no profile into a PSD; it says so.
        const int leftOut = type == IFL_TYPE_PSD ? IFL_METADATA_PROFILE : 0;
        ASSERT_EQ(written.leftOut, leftOut);

        // Tags are read by exiftool through the fixture helper, a reader independent of both Exiv2
        // and this library.
        auto tags = exiftoolTags(target);
        EXPECT_EQ(tags["Make"], kCameraMake);
        EXPECT_EQ(tags["Model"], kCameraModel);
        EXPECT_EQ(tags["DateTimeOriginal"], kDateTaken);
        EXPECT_NEAR(std::atof(tags["GPSLatitude"].c_str()), kLatitude, 1e-4);
        EXPECT_NEAR(std::atof(tags["GPSLongitude"].c_str()), kLongitude, 1e-4);
        // The copy is marked upright, and its EXIF size is the 64 x 48 just written rather than
        // anything carried over from the source.
        EXPECT_EQ(tags["Orientation"], "1");
        EXPECT_EQ(tags["ExifImageWidth"], std::to_string(kWidth));
        EXPECT_EQ(tags["ExifImageHeight"], std::to_string(kHeight));
        // A PSD is not checked for a profile, since IFL_WriteMetadata said it left the profile
        // out.
        if (leftOut == 0) {
            EXPECT_EQ(tags["ProfileDescription"], kAdobeRgbDescription);
        }
        EXPECT_EQ(tags["Caption-Abstract"], kCaption);
        EXPECT_EQ(tags["Title"], kXmpTitle);
        // count is used because operator[] would insert an empty entry; the tag must be absent
        // altogether.
        EXPECT_EQ(tags.count("ThumbnailImage"), 0u);

        // The pixels are those of the same picture written without metadata.
        int32_t width = 0, height = 0, plainWidth = 0, plainHeight = 0;
        const std::vector<uint8_t> pixels = readPixels(target, width, height);
        EXPECT_EQ(width, kWidth);
        EXPECT_EQ(height, kHeight);
        EXPECT_FALSE(pixels.empty());
        // Equal vectors also need equal sizes, so the metadata write must leave the decoded pixels
        // exactly as in the plain file.
        EXPECT_EQ(pixels, readPixels(plain, plainWidth, plainHeight));
    }
}

// For BMP, IFL_WriteMetadata returns all four part bits as left out and sets IFL_ERROR_UNSUPPORTED
// with a reason, and the closed file must be byte for byte the plain BMP.
TEST_F(MetadataTest, ATypeThatHoldsNoMetadataIsLeftAsWrittenAndSaysSo) {
    const fs::path tagged = m_folder / "camera.jpg";
    ASSERT_TRUE(writeType(tagged, IFL_TYPE_JPEG));
    addCameraMetadata(tagged, adobeRgbProfile());
    const Metadata metadata = readMetadata(tagged);
    const fs::path bmp = m_folder / "out.bmp";
    const fs::path plain = m_folder / "plain.bmp";
    ASSERT_TRUE(writeType(plain, IFL_TYPE_BMP));

    // The destination is opened here rather than through writeType so the error code from
    // IFL_GetLastError can be checked, not only its text.
    const std::string name = bmp.string();
    int options = IFL_DEST_IN_MEMORY;
    IflDest* dest = IFL_OpenFileDest(name.c_str(), static_cast<int>(name.size() + 1), &options);
    const std::vector<uint8_t> pixels = gradient(kWidth, kHeight);
    ASSERT_EQ(IFL_WriteBMP(dest, pixels.data(), kWidth, kHeight, 24, kWidth * 3, nullptr, 0, 0, 0), 0);
    EXPECT_EQ(IFL_WriteMetadata(dest, metadata.get(), kWidth, kHeight),
              IFL_METADATA_EXIF | IFL_METADATA_XMP | IFL_METADATA_IPTC | IFL_METADATA_PROFILE);
    std::array<char, 512> reason{};
    EXPECT_EQ(IFL_GetLastError(reason.data(), static_cast<int>(reason.size())), IFL_ERROR_UNSUPPORTED);
    EXPECT_NE(std::string(reason.data()).find("EXIF: this file type cannot hold it"), std::string::npos);
    EXPECT_EQ(IFL_CloseDest(dest), 0);
    // Whole-file equality shows the refused metadata added nothing to the output.
    EXPECT_EQ(readBytes(bmp), readBytes(plain));
}

// Each damaged part is left out with a reason; the pixels read and the file writes as ever.
TEST_F(MetadataTest, DamagedMetadataIsDroppedAndNeverStopsThePicture) {
    const fs::path clean = m_folder / "clean.jpg";
    ASSERT_TRUE(writeType(clean, IFL_TYPE_JPEG));
    const Bytes jpeg = readBytes(clean);
    Bytes garbageProfile = adobeRgbProfile();
    // The first 128 bytes, which hold the ICC header, are kept, and every byte after them is set
    // to one repeated value. The header still looks like a profile while its tag data is garbage.
    for (std::size_t i = 128; i < garbageProfile.size(); ++i) garbageProfile[i] = 0xA5;
    struct Case {
        const char* name;
        Bytes file;
        const char* dropped;  // a part of the reason
    };
    // Each case splices one extra segment into the clean JPEG: APP1 (0xE1) carries EXIF and APP2
    // (0xE2) an ICC profile. The dropped string is a substring expected in the IFL_FIELD_DROPPED
    // text.
    const std::array<Case, 4> cases = {{
        {"truncated EXIF", withSegment(jpeg, 0xE1, truncatedExif()), "metadata"},
        {"absurd directory count", withSegment(jpeg, 0xE1, absurdDirectoryExif()), "metadata"},
        {"profile LittleCMS rejects", withSegment(jpeg, 0xE2, iccSegment(garbageProfile)), "colour profile"},
        {"grey profile on RGB pixels", withSegment(jpeg, 0xE2, iccSegment(greyProfile())),
         "colour profile: it describes other colours than RGB"},
    }};
    int32_t cleanWidth = 0, cleanHeight = 0;
    // The clean file's pixels are the reference: damage confined to metadata segments must not
    // change what decodes.
    const std::vector<uint8_t> cleanPixels = readPixels(clean, cleanWidth, cleanHeight);
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const fs::path damaged = m_folder / "damaged.jpg";
        writeBytes(damaged, testCase.file);
        int32_t width = 0, height = 0;
        EXPECT_EQ(readPixels(damaged, width, height), cleanPixels);
        const Metadata metadata = readMetadata(damaged);
        ASSERT_NE(metadata, nullptr);
        // No damaged file may yield a profile, whether the damage sits in the EXIF or in the
        // profile itself.
        EXPECT_EQ(IFL_GetMetadataParts(metadata.get()) & IFL_METADATA_PROFILE, 0);
        EXPECT_NE(text(metadata.get(), IFL_FIELD_DROPPED).find(testCase.dropped), std::string::npos)
            << text(metadata.get(), IFL_FIELD_DROPPED);
        const fs::path target = m_folder / "target.jpg";
        MetadataWrite written;
        ASSERT_TRUE(writeType(target, IFL_TYPE_JPEG, metadata.get(), &written));
        // Only that the write goes through is required; any set of parts may be left out.
        EXPECT_GE(written.leftOut, 0);
        // The file written from the damaged metadata still decodes to the clean pixels.
        EXPECT_EQ(readPixels(target, width, height), cleanPixels);
    }
}

// The gradient with "CR\2\0" as its first bytes. An uncompressed TIFF puts its first strip
// straight after the 8-byte header, so the file then reads like a Canon CR2 header.
std::vector<uint8_t> cr2LookingPicture() {
    std::vector<uint8_t> pixels = gradient(kWidth, kHeight);
    // The four bytes replace the first pixel and the red byte of the second. These modified
    // pixels, not the plain gradient, are what later reads are compared with.
    const std::array<uint8_t, 4> signature = {'C', 'R', 2, 0};
    std::copy(signature.begin(), signature.end(), pixels.begin());
    return pixels;
}

// The metadata goes in as the type the writer wrote, whatever its pixels make the bytes look
// like. Sniffed, such a TIFF passes for a CR2: Exiv2's CR2 encoder crashes on it, and its
// profile would be refused as something the type cannot hold.
TEST_F(MetadataTest, ATiffWhosePixelsLookLikeACr2HeaderTakesItsMetadataAsATiff) {
    const std::vector<uint8_t> pixels = cr2LookingPicture();
    const fs::path plain = m_folder / "plain.tif";
    ASSERT_TRUE(writeType(plain, IFL_TYPE_TIFF, nullptr, nullptr, pixels));
    // The case stands only while our TIFF writer's output really does pass for a CR2.
    ASSERT_EQ(Exiv2::ImageFactory::getType(plain.string()), Exiv2::ImageType::cr2);

    const fs::path camera = m_folder / "camera.jpg";
    ASSERT_TRUE(writeType(camera, IFL_TYPE_JPEG));
    addCameraMetadata(camera, adobeRgbProfile());
    const Metadata everything = readMetadata(camera);
    const fs::path profiled = m_folder / "profiled.jpg";
    ASSERT_TRUE(writeType(profiled, IFL_TYPE_JPEG));
    // This second source carries only a profile, which the next assertions confirm, so the profile
    // path is tested without any other part alongside it.
    addColourProfile(profiled, adobeRgbProfile());
    const Metadata profileOnly = readMetadata(profiled);
    ASSERT_NE(everything, nullptr);
    ASSERT_NE(profileOnly, nullptr);
    ASSERT_EQ(IFL_GetMetadataParts(profileOnly.get()), IFL_METADATA_PROFILE);
    // Exiv2 refuses a profile whose header states another size than it has: a TIFF holds
    // profiles, so the reason must be Exiv2's, not the type's.
    IflMetadata refusedProfile;
    // Only the profile is filled in here, padded with four zero bytes past the length it came
    // with.
    refusedProfile.profile = adobeRgbProfile();
    refusedProfile.profile.resize(refusedProfile.profile.size() + 4, 0);

    constexpr int kEveryPart = IFL_METADATA_EXIF | IFL_METADATA_XMP | IFL_METADATA_IPTC | IFL_METADATA_PROFILE;
    struct Case {
        const char* name;
        const IflMetadata* metadata;
        int leftOut;
        int readBack;
    };
    // leftOut is the exact mask IFL_WriteMetadata must return, and readBack the parts that must be
    // present when the file is read again. In the refused case the profile bit comes back as left
    // out and nothing is expected on reading.
    const std::array<Case, 3> cases = {{
        {"EXIF, XMP, IPTC and profile", everything.get(), 0, kEveryPart},
        {"profile only", profileOnly.get(), 0, IFL_METADATA_PROFILE},
        {"profile only, refused", &refusedProfile, IFL_METADATA_PROFILE, 0},
    }};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const fs::path target = m_folder / "target.tif";
        MetadataWrite outcome;
        // Every case writes the same misleading pixels, so the metadata writer meets the
        // CR2-looking header each time.
        ASSERT_TRUE(writeType(target, IFL_TYPE_TIFF, testCase.metadata, &outcome, pixels));
        EXPECT_EQ(outcome.leftOut, testCase.leftOut) << outcome.reason;
        // For the refused profile, the reason must be the profile's rejection by Exiv2, not the
        // text a type that cannot hold a profile would give.
        if (testCase.leftOut != 0) {
            EXPECT_NE(outcome.reason.find("colour profile: "), std::string::npos) << outcome.reason;
            EXPECT_EQ(outcome.reason.find("cannot hold"), std::string::npos) << outcome.reason;
        }

        // After the metadata goes in, the library's own type guess and the decoded pixels must
        // both still see the TIFF that was written.
        EXPECT_EQ(fileType(target), IFL_TYPE_TIFF);
        int32_t width = 0, height = 0;
        EXPECT_EQ(readPixels(target, width, height), pixels);
        const Metadata written = readMetadata(target);
        ASSERT_NE(written, nullptr);
        // Besides: the EXIF of the TIFF's own tags (its orientation).
        const int parts = IFL_GetMetadataParts(written.get());
        // Extra parts are allowed, so only the expected bits are masked and checked; none of the
        // left-out bits may appear.
        EXPECT_EQ(parts & testCase.readBack, testCase.readBack);
        EXPECT_EQ(parts & testCase.leftOut, 0);
        if (testCase.readBack & IFL_METADATA_EXIF) {
            EXPECT_EQ(text(written.get(), IFL_FIELD_CAMERA), "Orvantix Test Camera 7");
        }
        // exiftool, a reader that is not ours, finds them too.
        auto tags = exiftoolTags(target);
        if (testCase.readBack & IFL_METADATA_XMP) {
            EXPECT_EQ(tags["Title"], kXmpTitle);
        }
        if (testCase.readBack & IFL_METADATA_PROFILE) {
            EXPECT_EQ(tags["ProfileDescription"], kAdobeRgbDescription);
        }
    }
}

// The XMP toolkit writes a namespace name back without the escapes it was read with ("&amp;"
// becomes a bare '&'), which no XML parser accepts: what we write we read back first, so the
// new file leaves the XMP out and says so, and keeps every other part readable.
TEST_F(MetadataTest, APartOurOwnReaderCannotReadBackIsLeftOutAndTheRestKept) {
    const fs::path camera = m_folder / "camera.jpg";
    ASSERT_TRUE(writeType(camera, IFL_TYPE_JPEG));
    addCameraMetadata(camera, adobeRgbProfile());
    // Apart from its namespace URI with "&amp;" and "&quot;" escapes, the packet is a bare
    // description with one property.
    const std::string packet =
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:q=\"http://orvantix.test/ns?a=1&amp;b=&quot;2&quot;\" q:p=\"v\"/>"
        "</rdf:RDF></x:xmpmeta>";
    // A JPEG XMP segment starts with this 28-character identifier and its NUL. The explicit length
    // of 29 keeps that NUL, which constructing from the literal alone would cut off.
    const std::string segment = std::string("http://ns.adobe.com/xap/1.0/\0", 29) + packet;
    // Exiv2 takes the first XMP segment of a JPEG: this one, before the camera's.
    const fs::path hostile = m_folder / "hostile.jpg";
    writeBytes(hostile, withSegment(readBytes(camera), 0xE1, Bytes(segment.begin(), segment.end())));
    const Metadata metadata = readMetadata(hostile);
    ASSERT_NE(metadata, nullptr);
    // Reading accepts the packet: nothing is dropped and all four parts are present, so the XMP
    // that is lost later is lost on the write side.
    ASSERT_EQ(text(metadata.get(), IFL_FIELD_DROPPED), "");
    ASSERT_EQ(IFL_GetMetadataParts(metadata.get()),
              IFL_METADATA_EXIF | IFL_METADATA_XMP | IFL_METADATA_IPTC | IFL_METADATA_PROFILE);

    struct Case {
        int type;
        const char* name;
        int leftOut;
    };
    // XMP is left out for every type; PSD also loses the profile, as in the type-by-type test
    // above.
    const std::array<Case, 4> cases = {{{IFL_TYPE_JPEG, "out.jpg", IFL_METADATA_XMP},
                                        {IFL_TYPE_PNG, "out.png", IFL_METADATA_XMP},
                                        {IFL_TYPE_TIFF, "out.tif", IFL_METADATA_XMP},
                                        {IFL_TYPE_PSD, "out.psd", IFL_METADATA_XMP | IFL_METADATA_PROFILE}}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const fs::path target = m_folder / testCase.name;
        MetadataWrite written;
        ASSERT_TRUE(writeType(target, testCase.type, metadata.get(), &written));
        EXPECT_EQ(written.leftOut, testCase.leftOut) << written.reason;
        // Whatever else it says, the reason must name the read-back failure for XMP.
        EXPECT_NE(written.reason.find("XMP: our own reader cannot read it back ("), std::string::npos)
            << written.reason;

        const Metadata back = readMetadata(target);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(text(back.get(), IFL_FIELD_DROPPED), "");
        // The written file reads cleanly with exactly the parts that were not left out, and the
        // camera name shows the EXIF survived.
        EXPECT_EQ(IFL_GetMetadataParts(back.get()),
                  (IFL_METADATA_EXIF | IFL_METADATA_XMP | IFL_METADATA_IPTC | IFL_METADATA_PROFILE) & ~testCase.leftOut);
        EXPECT_EQ(text(back.get(), IFL_FIELD_CAMERA), "Orvantix Test Camera 7");
    }
}

// A destination with nothing written yet: IFL_WriteMetadata returns every part as left out and
// explains why, and the destination still closes with 0.
TEST_F(MetadataTest, MetadataBeforeAnyWriterIsLeftOutAndSaysWhy) {
    const fs::path camera = m_folder / "camera.jpg";
    ASSERT_TRUE(writeType(camera, IFL_TYPE_JPEG));
    addCameraMetadata(camera, adobeRgbProfile());
    const Metadata metadata = readMetadata(camera);
    ASSERT_NE(metadata, nullptr);

    const std::string name = (m_folder / "empty.tif").string();
    // The in-memory option is set as for a real metadata write, so the only difference from the
    // other tests is that no IFL_Write call came first.
    int options = IFL_DEST_IN_MEMORY;
    IflDest* dest = IFL_OpenFileDest(name.c_str(), static_cast<int>(name.size() + 1), &options);
    ASSERT_NE(dest, nullptr);
    EXPECT_EQ(IFL_WriteMetadata(dest, metadata.get(), kWidth, kHeight),
              IFL_METADATA_EXIF | IFL_METADATA_XMP | IFL_METADATA_IPTC | IFL_METADATA_PROFILE);
    const std::string reason = lastError();
    EXPECT_NE(reason.find("EXIF: no picture has been written to the file yet"), std::string::npos) << reason;
    EXPECT_EQ(IFL_CloseDest(dest), 0);
}

}  // namespace
