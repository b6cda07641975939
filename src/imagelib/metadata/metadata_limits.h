#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvantix::imagelib {

// How much metadata a file may carry before a part is left out unread, as the pixel budget
// bounds pictures. Exiv2's XMP parser costs time quadratic in the properties of one schema and
// in the namespaces of a packet, and LittleCMS builds every processing element a profile lists,
// however often the same bytes are listed: the bounds are checked on the raw bytes first.

/// An XMP packet: darktable and Lightroom sidecars with long edit histories reach a few hundred
/// KB; a packet embedded in a picture four times that is still plausible, beyond it is not.
inline constexpr std::size_t kMaxXmpBytes = std::size_t{2} << 20;
/// Elements and attributes of one packet: such sidecars hold a few thousand properties, most
/// of them items of edit-history arrays or fields of retouching spots.
inline constexpr std::size_t kMaxXmpNodes = 10000;
/// Properties side by side in one node (a namespace's top-level properties, a struct's fields):
/// Lightroom writes about 400 camera-raw settings in one namespace. The XMP toolkit looks each
/// new property up among those before it: 60,000 in one namespace take half a minute; the worst
/// packet within both bounds (ten namespaces of this many) is read, written and read back in a
/// third of a second.
inline constexpr std::size_t kMaxXmpSiblings = 1000;
/// Namespaces declared in one packet: Lightroom declares about 20, darktable fewer. Exiv2 and
/// the XMP toolkit keep every namespace they see for the life of the process.
inline constexpr std::size_t kMaxXmpNamespaces = 200;
/// XMP packets in one file: a picture has one (with an extension in JPEG); Exiv2 parses each
/// packet of a PNG in turn, however many its chunks hold.
inline constexpr std::size_t kMaxXmpPackets = 4;
/// Nesting of elements: a struct in an array item in a property is about ten levels deep. The
/// XMP toolkit parses nested elements recursively.
inline constexpr std::size_t kMaxXmpDepth = 100;

/// EXIF outside a TIFF (PNG text chunks, PSD resources): a camera's fits the 64 KB of a JPEG
/// segment; the makernotes of raw files reach a few hundred KB with their previews.
inline constexpr std::size_t kMaxExifBytes = std::size_t{4} << 20;
/// IPTC with the other Photoshop resources around it (paths, thumbnails): tens of KB in the
/// files Photoshop and photo agencies write.
inline constexpr std::size_t kMaxIptcBytes = std::size_t{1} << 20;

/// An ICC profile: matrix-shaper display profiles are a few KB, LUT profiles of printers and
/// scanners one to three MB.
inline constexpr std::size_t kMaxProfileBytes = std::size_t{4} << 20;
/// Processing elements of one multi-process element tag: the profiles that use them chain a
/// handful (curves, matrix, CLUT, curves).
inline constexpr std::size_t kMaxProcessingElements = 32;
/// What LittleCMS may allocate while it checks one profile: a LUT profile at the size bound needs
/// a few times its size; a text tag or curve declaring millions of entries in a few bytes more.
inline constexpr std::size_t kMaxProfileMemory = std::size_t{32} << 20;
/// Grid points of one colour lookup table: profiling tools offer at most 65 points a side, and
/// the profiles we keep have three input channels.
inline constexpr std::size_t kMaxGridPoints = 65 * 65 * 65;

/// How a part beyond a bound is named: "N WHAT, more than the LIMIT allowed".
inline std::string beyondBound(std::uint64_t count, const char* what, std::size_t limit) {
    return std::to_string(count) + " " + what + ", more than the " + std::to_string(limit) + " allowed";
}

}  // namespace orvantix::imagelib
