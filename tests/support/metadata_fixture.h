// Pictures with camera metadata and colour profiles for the metadata tests, made here with
// Exiv2 and LittleCMS; and exiftool, an independent reader, to check what a file holds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace orvantix::test {

using Bytes = std::vector<std::uint8_t>;

/// An ICC profile with Adobe RGB (1998)'s primaries, D65 white and gamma 563/256, described
/// as kAdobeRgbDescription.
Bytes adobeRgbProfile();
/// The same profile described as `description`, which may hold any character of the Basic
/// Multilingual Plane (LittleCMS writes one UTF-16 unit per character).
Bytes adobeRgbProfile(const std::wstring& description);
inline constexpr const char* kAdobeRgbDescription = "Orvantix test Adobe RGB";
/// A grey ICC profile (valid, but not for RGB pixels).
Bytes greyProfile();

/// What addCameraMetadata writes.
inline constexpr const char* kCameraMake = "Orvantix";
inline constexpr const char* kCameraModel = "Test Camera 7";
inline constexpr const char* kDateTaken = "2024:05:17 09:30:00";
inline constexpr double kLatitude = 48.8582;  ///< north
inline constexpr double kLongitude = 2.2945;  ///< east
inline constexpr const char* kCaption = "A garden at noon";
inline constexpr const char* kXmpTitle = "Garden";

/// Adds to the picture file at `path` (JPEG, PNG, TIFF) EXIF with make, model, date taken,
/// GPS position, orientation 6 (turned), old pixel dimensions 4000 x 3000 and a thumbnail;
/// XMP with a title and the orientation; IPTC with a caption; and `profile` (none when empty).
void addCameraMetadata(const std::filesystem::path& path, const Bytes& profile);

/// Puts `profile` into the picture file at `path` (JPEG, PNG, TIFF), and no other metadata.
void addColourProfile(const std::filesystem::path& path, const Bytes& profile);

/// A JPEG's bytes with one more segment (`marker`, `payload`) right after its start marker, or
/// after its application segments (where a camera puts its profile, after the EXIF).
Bytes withSegment(const Bytes& jpeg, std::uint8_t marker, const Bytes& payload,
                  bool afterApplicationSegments = false);

/// EXIF payloads of an APP1 segment that are broken: cut off inside the first directory, and
/// a first directory that claims 65535 entries.
Bytes truncatedExif();
Bytes absurdDirectoryExif();
/// An APP2 payload holding `profile` as one ICC_PROFILE chunk.
Bytes iccSegment(const Bytes& profile);

Bytes readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const Bytes& bytes);

/// The tags exiftool reads from `path`, as numbers where they are numbers (-n): Make, Model,
/// DateTimeOriginal, GPSLatitude, GPSLongitude, Orientation, ExifImageWidth,
/// ExifImageHeight, ProfileDescription, ThumbnailImage, Caption-Abstract, Title. A tag the
/// file lacks is absent from the map.
std::map<std::string, std::string> exiftoolTags(const std::filesystem::path& path);

}  // namespace orvantix::test
