#pragma once

#include <orvantix/ifl.h>

#include <cstddef>
#include <cstdio>
#include <string>

/// An open output file. Writers append to it; the first failed write marks it broken, so that
/// IFL_CloseDest reports the failure even when the writer's own caller did not look.
struct IflDest {
    std::FILE* file = nullptr;
    std::string path;
    bool broken = false;
    IflError failureCode = IFL_OK;
    std::string failure;
};

namespace orvantix::imagelib {

/// Creates or truncates `path` for binary writing. Returns nullptr and records
/// IFL_ERROR_OPEN with the system's reason when that fails. The caller owns the result and
/// releases it with closeDestination.
IflDest* openDestination(const std::string& path);

/// Appends `size` bytes. On a short write records IFL_ERROR_WRITE with the system's reason,
/// marks the destination broken and returns false.
bool writeBytes(IflDest& dest, const void* data, std::size_t size);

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
