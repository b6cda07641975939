#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

/// An open picture file (the IflSource handle of ifl.h). Its content is read into memory
/// once, at the first sniff or read, and shared by both.
struct IflSource {
    std::string path;
    std::FILE* file = nullptr;
    int64_t size = 0;      ///< bytes in the file when it was opened
    int64_t position = 0;  ///< where sniffing and reading start (IFL_Seek)
    std::unique_ptr<uint8_t[]> content;
    bool loaded = false;

    IflSource() = default;
    IflSource(const IflSource&) = delete;
    IflSource& operator=(const IflSource&) = delete;
    ~IflSource();
};

namespace orvantix::imagelib {

/// Files above this size are refused before anything is read into memory.
inline constexpr int64_t kMaxPictureFileBytes = int64_t{2} << 30;

/// Opens a regular file for reading. Returns null with IFL_ERROR_OPEN (missing, unreadable,
/// a folder) or IFL_ERROR_TOO_LARGE recorded.
std::unique_ptr<IflSource> openFileSource(const std::string& path);

/// Moves the position as fseek does. Returns false with IFL_ERROR_ARGUMENT for a position
/// before the start or after the end of the file.
bool seekSource(IflSource& source, int64_t offset, int whence);

/// The file's bytes from the position to the end, read on first use. Returns false with
/// IFL_ERROR_READ or IFL_ERROR_MEMORY recorded.
bool sourceBytes(IflSource& source, std::span<const uint8_t>& bytes);

}  // namespace orvantix::imagelib
