// orvantix-cli and metadata: info tells what the camera wrote, convert keeps it unless
// --strip, and damaged metadata is named and left out while the picture goes through.
#include "support/cli_support.h"
#include "support/metadata_fixture.h"

#include <exiv2/cr2image.hpp>
#include <exiv2/image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace orvantix::test {
namespace {

class CliMetadata : public ::testing::Test {
protected:
    void SetUp() override {
        const auto run = runCli("convert " + shellQuote(m_garden.string()) + " " +
                                shellQuote((m_folder / "camera.jpg").string()) + " --strip");
        ASSERT_EQ(run.status, 0) << run.output;
        addCameraMetadata(m_folder / "camera.jpg", adobeRgbProfile());
    }

    const std::filesystem::path m_garden =
        std::filesystem::path(ORVANTIX_TEST_DATA) / "cli/garden-320x200.jpg";
    ScratchFolder m_folder{"orvantix-cli-metadata"};
};

TEST_F(CliMetadata, InfoPrintsCameraDateOrientationAsStoredAndProfile) {
    const auto run = runCli("info camera.jpg", m_folder.path());
    EXPECT_EQ(run.status, 0);
    // Stored turned (orientation 6), so read upright it is 200 x 320.
    EXPECT_EQ(run.output, "3 200x320\n"
                          "camera: Orvantix Test Camera 7\n"
                          "taken: 2024:05:17 09:30:00\n"
                          "orientation: 6\n"
                          "profile: Orvantix test Adobe RGB\n");
}

TEST_F(CliMetadata, ConvertKeepsTheMetadataUnlessStripped) {
    for (const char* name : {"kept.jpg", "kept.png", "kept.tif"}) {
        SCOPED_TRACE(name);
        const auto run = runCli(std::string("convert camera.jpg ") + name + " --resize=100x160",
                                m_folder.path());
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, "");
        auto tags = exiftoolTags(m_folder / name);
        EXPECT_EQ(tags["Make"], kCameraMake);
        EXPECT_EQ(tags["DateTimeOriginal"], kDateTaken);
        EXPECT_EQ(tags["ProfileDescription"], kAdobeRgbDescription);
        EXPECT_EQ(tags["Orientation"], "1");
        EXPECT_EQ(tags["ExifImageWidth"], "100");
        EXPECT_EQ(tags["ExifImageHeight"], "160");
    }
    const auto stripped = runCli("convert camera.jpg stripped.jpg --strip", m_folder.path());
    ASSERT_EQ(stripped.status, 0) << stripped.output;
    auto tags = exiftoolTags(m_folder / "stripped.jpg");
    for (const char* tag : {"Make", "Model", "DateTimeOriginal", "GPSLatitude", "Orientation",
                            "ProfileDescription", "Caption-Abstract", "Title"})
        EXPECT_EQ(tags.count(tag), 0u) << tag;
}

TEST_F(CliMetadata, WhatIsLeftOutIsNamedAndThePictureStillGoesThrough) {
    // The camera's metadata without its profile, then a profile cut short after it.
    addCameraMetadata(m_folder / "camera.jpg", {});
    const Bytes jpeg = readBytes(m_folder / "camera.jpg");
    writeBytes(m_folder / "broken.jpg", withSegment(readBytes(m_folder / "camera.jpg"), 0xE1,
                                                     truncatedExif()));
    Bytes rejected = adobeRgbProfile();
    rejected.resize(200);
    writeBytes(m_folder / "rejected.jpg", withSegment(jpeg, 0xE2, iccSegment(rejected), true));

    const auto info = runCli("info rejected.jpg", m_folder.path());
    EXPECT_EQ(info.status, 0);
    // Only the profile goes: the camera's EXIF before it is kept.
    EXPECT_NE(info.output.find("rejected.jpg: left out "), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("ICC"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("camera: Orvantix Test Camera 7\n"), std::string::npos)
        << info.output;
    EXPECT_EQ(info.output.find("profile: "), std::string::npos) << info.output;
    const auto convert = runCli("convert broken.jpg out.png", m_folder.path());
    EXPECT_EQ(convert.status, 0) << convert.output;
    EXPECT_TRUE(std::filesystem::exists(m_folder / "out.png"));
    const auto bmp = runCli("convert camera.jpg out.bmp", m_folder.path());
    EXPECT_EQ(bmp.status, 0);
    EXPECT_NE(bmp.output.find("out.bmp: left out EXIF: this file type cannot hold it"),
              std::string::npos)
        << bmp.output;
}

// What a file says is shown, never obeyed: an escape sequence would clear the terminal or
// colour it, a line break would forge a line of output, and stray bytes are no text at all.
TEST_F(CliMetadata, InfoShowsTheFilesTextAsUtf8WithItsControlCharactersVisible) {
    struct Case {
        const char* name;
        std::string make;
        std::string shown;
    };
    const std::array<Case, 11> cases = {{
        {"escape sequences", "\x1b[2J\x1b[HCleared", "\\x1b[2J\\x1b[HCleared"},
        {"a forged line", "Make\nprofile: forged", "Make\\nprofile: forged"},
        {"carriage return", "Real\rFake", "Real\\rFake"},
        {"tab, bell and delete", "a\tb\x07" "c\x7f", "a\\tb\\x07c\\x7f"},
        {"C1 control sequence introducer", "Red \xc2\x9b" "31m", "Red \\u009b31m"},
        {"bytes that are no UTF-8", "Bad \xff\xfe end", "Bad \\xff\\xfe end"},
        {"overlong slash", "a\xc0\xaf" "b", "a\\xc0\\xafb"},
        {"encoded surrogate", "s\xed\xa0\x80", "s\\xed\\xa0\\x80"},
        {"cut sequence", "cut \xe2\x82", "cut \\xe2\\x82"},
        {"letters of other scripts", "Caf\xc3\xa9 \xce\xa9 \xf0\x9f\x98\x80", "Caf\xc3\xa9 \xce\xa9 \xf0\x9f\x98\x80"},
        {"a backslash as such", "C:\\x1b", "C:\\x1b"},
    }};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open((m_folder / "camera.jpg").string());
        image->readMetadata();
        image->exifData()["Exif.Image.Make"] = testCase.make;
        const auto model = image->exifData().findKey(Exiv2::ExifKey("Exif.Image.Model"));
        if (model != image->exifData().end()) image->exifData().erase(model);
        image->writeMetadata();
        const auto run = runCli("info camera.jpg", m_folder.path());
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.output.find("\ncamera: " + testCase.shown + "\ntaken: "), std::string::npos) << run.output;
    }
}

TEST_F(CliMetadata, InfoShowsAProfileDescriptionBeyondAsciiAsUtf8) {
    addColourProfile(m_folder / "camera.jpg", adobeRgbProfile(L"\u00c9cran \u03a9 \x1b[31mred"));
    const auto run = runCli("info camera.jpg", m_folder.path());
    EXPECT_NE(run.output.find("\nprofile: \xc3\x89" "cran \xce\xa9 \\x1b[31mred\n"), std::string::npos) << run.output;
}

// The first pixel bytes "CR\2\0" land right after the header of the uncompressed TIFF convert
// writes, where Exiv2 looks for a Canon CR2's signature. Sniffed, the output passes for a CR2:
// Exiv2's CR2 encoder kills the conversion (exit 139), and a lone profile would be left out as
// something a TIFF cannot hold.
TEST_F(CliMetadata, ConvertToTiffKeepsTheMetadataWhateverItsFirstPixelsLookLike) {
    constexpr int kWidth = 8;
    constexpr int kHeight = 4;
    Bytes pixels(kWidth * kHeight * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 29 % 256);
    const Bytes signature = {'C', 'R', 2, 0};
    std::copy(signature.begin(), signature.end(), pixels.begin());
    const std::string header = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
    Bytes ppm(header.begin(), header.end());
    ppm.insert(ppm.end(), pixels.begin(), pixels.end());
    writeBytes(m_folder / "picture.ppm", ppm);
    for (const char* name : {"camera.png", "profiled.png"}) {
        const auto run = runCli(std::string("convert picture.ppm ") + name, m_folder.path());
        ASSERT_EQ(run.status, 0) << run.output;
    }
    addCameraMetadata(m_folder / "camera.png", adobeRgbProfile());
    addColourProfile(m_folder / "profiled.png", adobeRgbProfile());
    const auto plain = runCli("convert camera.png plain.tif --strip", m_folder.path());
    ASSERT_EQ(plain.status, 0) << plain.output;
    ASSERT_EQ(Exiv2::ImageFactory::getType((m_folder / "plain.tif").string()), Exiv2::ImageType::cr2);

    for (const char* source : {"camera.png", "profiled.png"}) {
        SCOPED_TRACE(source);
        const auto run = runCli(std::string("convert ") + source + " out.tif", m_folder.path());
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, "");
        auto tags = exiftoolTags(m_folder / "out.tif");
        EXPECT_EQ(tags["ProfileDescription"], kAdobeRgbDescription);
        if (std::string(source) == "camera.png") {
            EXPECT_EQ(tags["Make"], kCameraMake);
            EXPECT_EQ(tags["Title"], kXmpTitle);
        }
        // Read back through our own reader: a TIFF of the same pixels.
        const auto info = runCli("info out.tif", m_folder.path());
        EXPECT_EQ(info.output.substr(0, info.output.find('\n')), "6 8x4") << info.output;
        const auto back = runCli("convert out.tif back.ppm", m_folder.path());
        ASSERT_EQ(back.status, 0) << back.output;
        EXPECT_EQ(readBytes(m_folder / "back.ppm"), ppm);
    }
}

}  // namespace
}  // namespace orvantix::test
