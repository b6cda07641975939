#pragma once

#include <orvantix/ifl.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

/// An open output file. Writers append to it; the first failed write marks it broken, so that
/// IFL_CloseDest reports the failure even when the writer's own caller did not look.
struct IflDest {
    /// Where the writers write: the file itself, or for a destination built in memory an
    /// anonymous memory file (a real descriptor, so every writer can seek and stat it).
    std::FILE* file = nullptr;
    /// Built in memory: the file at `path`, which receives the content once, at the close.
    std::FILE* target = nullptr;
    /// Set by IFL_WriteMetadata: the content to write instead of what the writers wrote.
    std::vector<uint8_t> replacement;
    bool replaced = false;
    /// The IflFileType of the last writer that completed on it (IFL_TYPE_UNKNOWN before any):
    /// IFL_WriteMetadata opens the content as this type, since pixels can make the bytes
    /// look like another.
    int writtenType = IFL_TYPE_UNKNOWN;
    std::string path;
    bool broken = false;
    IflError failureCode = IFL_OK;
    std::string failure;
};

namespace orvantix::imagelib {

/// Creates or truncates `path` for binary writing. Returns nullptr and records
/// IFL_ERROR_OPEN with the system's reason when that fails. The caller owns the result and
/// releases it with closeDestination. `inMemory`: the writers' output is kept in memory and
/// goes to the file at the close, so that IFL_WriteMetadata can add to it without writing
/// the file twice.
IflDest* openDestination(const std::string& path, bool inMemory = false);

/// The bytes written so far to a destination built in memory, mapped read-only (no copy);
/// valid until the next write or the close. Returns false with the reason recorded.
bool mappedContent(IflDest& dest, const uint8_t*& data, std::size_t& size);

/// Appends `size` bytes. On a short write records IFL_ERROR_WRITE with the system's reason,
/// marks the destination broken and returns false.
/// `file`, when given, is written instead of the destination's own (the target of one built
/// in memory).
bool writeBytes(IflDest& dest, const void* data, std::size_t size, std::FILE* file = nullptr);

/// Marks the destination broken by a failed write whose errno was `error` and records
/// IFL_ERROR_WRITE: "cannot write PATH: the disk is full" when the disk or the user's quota
/// is full (ENOSPC, EDQUOT), the system's own text otherwise. Returns false.
bool failWrite(IflDest& dest, int error);

/// Marks the destination broken because a writer gave up part way (the file is incomplete)
/// and records the reason as the last error. Returns false.
bool failDestination(IflDest& dest, IflError code, const std::string& reason);

/// Flushes and closes the file and releases `dest`. Returns false, with the reason recorded,
/// when any write failed or the flush or close fails (a full disk often shows only here).
bool closeDestination(IflDest* dest);

}  // namespace orvantix::imagelib
