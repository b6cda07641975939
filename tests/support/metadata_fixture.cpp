/*
 * Builds the inputs for the metadata tests and reads their results back: LittleCMS creates ICC
 * profiles that savedProfile turns into bytes, Exiv2 writes camera metadata or a lone profile into
 * an existing picture file, and withSegment splices hand-made segments into raw JPEG bytes.
 * exiftoolTags checks a file by running exiftool through runCommand and parsing its "Tag: value"
 * lines. Each profile builder passes its handle to savedProfile, which closes it, so the handle is
 * finished with once the bytes come back.
 */
#include "support/metadata_fixture.h"

#include "support/command_output.h"

#include <exiv2/exiv2.hpp>
#include <lcms2.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace orvantix::test {
namespace {

// The first call, with no buffer, only reports the size; the second fills a buffer of exactly that
// size. The profile is closed here, so callers must not touch the handle afterwards.
Bytes savedProfile(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    Bytes bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

void describe(cmsHPROFILE profile, const char* text) {
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", text);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    cmsMLUfree(description);
}

// Wraps the text in single quotes and turns each quote inside into '\'' (close, escaped quote,
// reopen), so "it's" becomes 'it'\''s' and the shell passes the path through unchanged.
std::string quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

}  // namespace

Bytes adobeRgbProfile() {
    const std::string ascii = kAdobeRgbDescription;
    // Widens each char to one wide character, which keeps the text intact only for ASCII
    // descriptions such as this one.
    return adobeRgbProfile(std::wstring(ascii.begin(), ascii.end()));
}

Bytes adobeRgbProfile(const std::wstring& description) {
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};  // D65
    const cmsCIExyYTRIPLE primaries = {{0.6400, 0.3300, 1.0}, {0.2100, 0.7100, 1.0},
                                       {0.1500, 0.0600, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetWide(text, "en", "US", description.c_str());
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    return savedProfile(profile);
}

Bytes greyProfile() {
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    cmsFreeToneCurve(gamma);
    describe(profile, "Orvantix test grey");
    return savedProfile(profile);
}

void addCameraMetadata(const std::filesystem::path& path, const Bytes& profile) {
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path.string());
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    exif["Exif.Image.Make"] = kCameraMake;
    exif["Exif.Image.Model"] = kCameraModel;
    exif["Exif.Photo.DateTimeOriginal"] = kDateTaken;
    // Orientation 6 and 4000 x 3000 do not match the file's real pixels, so a test can see whether
    // these stale values survive a save.
    exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(6);
    exif["Exif.Photo.PixelXDimension"] = static_cast<std::uint32_t>(4000);
    exif["Exif.Photo.PixelYDimension"] = static_cast<std::uint32_t>(3000);
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    Exiv2::URationalValue latitude;
    // Degrees, minutes and seconds as rationals: 48 + 51/60 + 29.52/3600 = 48.8582, which is
    // kLatitude; the longitude works out as 2 + 17/60 + 40.20/3600 = 2.2945.
    latitude.read("48/1 51/1 2952/100");
    exif.add(Exiv2::ExifKey("Exif.GPSInfo.GPSLatitude"), &latitude);
    exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
    Exiv2::URationalValue longitude;
    longitude.read("2/1 17/1 4020/100");
    exif.add(Exiv2::ExifKey("Exif.GPSInfo.GPSLongitude"), &longitude);
    // Any bytes do for a thumbnail that must not survive.
    const Bytes thumbnail = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xD9};
    Exiv2::ExifThumb(exif).setJpegThumbnail(thumbnail.data(), static_cast<long>(thumbnail.size()));
    image->xmpData()["Xmp.dc.title"] = kXmpTitle;
    image->xmpData()["Xmp.tiff.Orientation"] = "6";
    image->iptcData()["Iptc.Application2.Caption"] = kCaption;
    // An empty profile removes any profile the file already has, so the result holds either
    // `profile` or none at all.
    if (profile.empty()) {
        image->clearIccProfile();
    } else {
        Exiv2::DataBuf buffer(profile.data(), static_cast<long>(profile.size()));
        image->setIccProfile(buffer, true);
    }
    image->writeMetadata();
}

void addColourProfile(const std::filesystem::path& path, const Bytes& profile) {
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path.string());
    image->readMetadata();
    Exiv2::DataBuf buffer(profile.data(), static_cast<long>(profile.size()));
    image->setIccProfile(buffer, true);
    image->writeMetadata();
}

Bytes withSegment(const Bytes& jpeg, std::uint8_t marker, const Bytes& payload,
                  bool afterApplicationSegments) {
    // Needs at least the two-byte start marker. The length field is 16 bits and counts its own two
    // bytes, so a payload may be at most 65533 bytes.
    if (jpeg.size() < 2 || payload.size() + 2 > 0xFFFF) throw std::invalid_argument("segment");
    std::size_t at = 2;
    // Skips APP0 to APP15 segments by their big-endian length, which includes the length bytes: an
    // APP1 of length 0x0010 at offset 2 moves `at` to 20. Stops at the first other marker or when
    // fewer than four bytes are left.
    while (afterApplicationSegments && at + 4 <= jpeg.size() && jpeg[at] == 0xFF &&
           jpeg[at + 1] >= 0xE0 && jpeg[at + 1] <= 0xEF)
        at += 2 + (static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    Bytes result(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(at));
    const std::size_t length = payload.size() + 2;
    // A 14-byte payload gives length 16, written as 0x00 0x10.
    result.insert(result.end(), {0xFF, marker, static_cast<std::uint8_t>(length >> 8),
                                 static_cast<std::uint8_t>(length & 0xFF)});
    result.insert(result.end(), payload.begin(), payload.end());
    result.insert(result.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at), jpeg.end());
    return result;
}

Bytes truncatedExif() {
    // Little-endian TIFF header, a directory of 12 entries of which only one and a half remain.
    return {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 12, 0,
            0x0F, 0x01, 2, 0, 20, 0, 0, 0, 60, 0, 0, 0, 0x10, 0x01, 2, 0};
}

// The first directory claims 0xFFFF entries, but only 64 filler bytes follow the header.
Bytes absurdDirectoryExif() {
    Bytes payload = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 0xFF, 0xFF};
    payload.resize(payload.size() + 64, 0xEE);
    return payload;
}

Bytes iccSegment(const Bytes& profile) {
    // The tag text and its terminating zero, then chunk number 1 of 1 chunks.
    Bytes payload = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, 1, 1};
    payload.insert(payload.end(), profile.begin(), profile.end());
    return payload;
}

Bytes readBytes(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::map<std::string, std::string> exiftoolTags(const std::filesystem::path& path) {
    const std::string output = runCommand(
        "exiftool -S -n -Make -Model -DateTimeOriginal -GPSLatitude -GPSLongitude -Orientation "
        "-ExifImageWidth -ExifImageHeight -ProfileDescription -ThumbnailImage "
        "-Caption-Abstract -Title " + quoted(path.string()));
    std::map<std::string, std::string> tags;
    std::istringstream lines(output);
    // Each line is split at its first ": ". Lines without one are skipped, and a repeated tag
    // keeps its last value.
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(": ");
        if (colon != std::string::npos) tags[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return tags;
}

}  // namespace orvantix::test
