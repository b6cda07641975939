#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

/// An open picture file (the IflSource handle of ifl.h). Sniffing reads only the first bytes
/// after the position (the head); the whole content is read into memory once, when a reader
/// needs it, and shared from then on. Readers that stream (a raw netpbm raster, JPEG) read
/// their part of the file as they decode instead.
struct IflSource {
    std::string path;
    int descriptor = -1;
    int64_t size = 0;      ///< bytes in the file when it was opened
    int64_t position = 0;  ///< where sniffing and reading start (IFL_Seek)
    std::unique_ptr<uint8_t[]> content;
    bool loaded = false;
    std::vector<uint8_t> head;  ///< the first bytes from headPosition, when read
    int64_t headPosition = -1;  ///< -1 until the head is read

    IflSource() = default;
    IflSource(const IflSource&) = delete;
    IflSource& operator=(const IflSource&) = delete;
    ~IflSource();
};

namespace orvantix::imagelib {

/// Files above this size are refused before anything is read into memory.
inline constexpr int64_t kMaxPictureFileBytes = int64_t{2} << 30;

/// How many bytes after the position sniffing looks at before it needs the whole content.
/// Every signature test but WBMP's decides within them (format_registry.h).
inline constexpr std::size_t kSourceHeadBytes = 4096;

/// Opens a regular file for reading. Returns null with IFL_ERROR_OPEN (missing, unreadable,
/// a folder) or IFL_ERROR_TOO_LARGE recorded.
std::unique_ptr<IflSource> openFileSource(const std::string& path);

/// Moves the position as fseek does. Returns false with IFL_ERROR_ARGUMENT for a position
/// before the start or after the end of the file.
bool seekSource(IflSource& source, int64_t offset, int whence);

/// The bytes from the position to the end of the file as it was opened.
inline int64_t sourceRemaining(const IflSource& source) { return source.size - source.position; }

/// Up to kSourceHeadBytes from the position (fewer only at the end of the file), without
/// reading the rest. Returns false with IFL_ERROR_READ recorded.
bool sourceHead(IflSource& source, std::span<const uint8_t>& head);

/// The file's bytes from the position to the end, read on first use. Returns false with
/// IFL_ERROR_READ or IFL_ERROR_MEMORY recorded.
bool sourceBytes(IflSource& source, std::span<const uint8_t>& bytes);

/// Reads `size` bytes starting `offset` bytes after the position into `destination`, from the
/// content when it is already in memory, otherwise straight from the file. Returns false with
/// IFL_ERROR_READ recorded when the file cannot be read or has become shorter.
bool readSourceRange(IflSource& source, int64_t offset, uint8_t* destination, std::size_t size);

}  // namespace orvantix::imagelib
