#include "write/destination.h"

#include "core/error.h"

#include <cerrno>
#include <cstring>
#include <memory>

namespace orvantix::imagelib {
namespace {

// Said in the user's words where the cause is plain; a full quota is as full as a full disk.
std::string systemReason(int error) {
    if (error == ENOSPC || error == EDQUOT)
        return "the disk is full";
    return error != 0 ? std::strerror(error) : "an input/output error";
}

}  // namespace

IflDest* openDestination(const std::string& path) {
    // Made before the file, so running out of memory cannot leave the file open.
    auto dest = std::make_unique<IflDest>();
    dest->path = path;
    dest->file = std::fopen(path.c_str(), "wb");
    if (dest->file == nullptr) {
        fail(IFL_ERROR_OPEN, "cannot create " + path + ": " + systemReason(errno));
        return nullptr;
    }
    return dest.release();
}

bool failDestination(IflDest& dest, IflError code, const std::string& reason) {
    // The first failure is the cause (a full disk, ...); what a codec says after it is not.
    if (dest.broken) return fail(dest.failureCode, dest.failure);
    dest.broken = true;
    dest.failureCode = code;
    dest.failure = reason;
    return fail(code, reason);
}

bool writeBytes(IflDest& dest, const void* data, std::size_t size) {
    if (size == 0)
        return true;
    if (std::fwrite(data, 1, size, dest.file) == size)
        return true;
    return failWrite(dest, errno);
}

bool failWrite(IflDest& dest, int error) {
    return failDestination(dest, IFL_ERROR_WRITE,
                           "cannot write " + dest.path + ": " + systemReason(error));
}

bool closeDestination(IflDest* dest) {
    std::unique_ptr<IflDest> owned(dest);
    errno = 0;
    const bool flushed = std::fflush(owned->file) == 0 && std::ferror(owned->file) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(owned->file) == 0;
    const int closeError = errno;
    if (owned->broken)
        return fail(owned->failureCode, owned->failure);
    if (!flushed || !closed)
        return fail(IFL_ERROR_WRITE, "cannot finish writing " + owned->path + ": " +
                                         systemReason(!flushed ? flushError : closeError));
    return true;
}

}  // namespace orvantix::imagelib
