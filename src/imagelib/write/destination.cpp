/*
 * Manages the output behind an IflDest. openDestination either writes the file directly, or holds
 * it as target and gives the writers an anonymous memory file. writeBytes, failWrite and
 * failDestination record the first failure and mark the destination broken; later failures report
 * that first cause again. closeDestination copies the memory content, or the replacement, to the
 * target unless the destination is broken, then flushes and closes. A recorded failure takes
 * precedence over flush or close errors.
 */
#include "write/destination.h"

#include "core/error.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace orvantix::imagelib {
namespace {

// Said in the user's words where the cause is plain; a full quota is as full as a full disk.
std::string systemReason(int error) {
    if (error == ENOSPC || error == EDQUOT)
        return "the disk is full";
    // errno 0 carries no cause, so a generic text is used instead of strerror.
    return error != 0 ? std::strerror(error) : "an input/output error";
}

}  // namespace

IflDest* openDestination(const std::string& path, bool inMemory) {
    // Made before the file, so running out of memory cannot leave the file open.
    auto dest = std::make_unique<IflDest>();
    dest->path = path;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        fail(IFL_ERROR_OPEN, "cannot create " + path + ": " + systemReason(errno));
        return nullptr;
    }
    if (!inMemory) {
        dest->file = file;
        return dest.release();
    }
    // Set before the memory file is made, so that the failure path below closes the real file as
    // well.
    dest->target = file;
    const int memory = memfd_create("orvantix-dest", MFD_CLOEXEC);
    dest->file = memory >= 0 ? fdopen(memory, "w+b") : nullptr;
    if (dest->file == nullptr) {
        // errno is saved before close can overwrite it.
        const int error = errno;
        if (memory >= 0) close(memory);
        std::fclose(file);
        fail(IFL_ERROR_MEMORY, "cannot build " + path + " in memory: " + systemReason(error));
        return nullptr;
    }
    return dest.release();
}

bool mappedContent(IflDest& dest, const uint8_t*& data, std::size_t& size) {
    struct stat status {};
    // The flush moves stdio's buffered bytes into the descriptor before fstat measures the size
    // and mmap reads it.
    if (std::fflush(dest.file) != 0 || fstat(fileno(dest.file), &status) != 0)
        return failWrite(dest, errno);
    size = static_cast<std::size_t>(status.st_size);
    data = nullptr;
    // An empty file is not mapped, since mmap rejects length zero; callers get data nullptr and
    // size 0.
    if (size == 0) return true;
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_SHARED, fileno(dest.file), 0);
    if (mapped == MAP_FAILED) return failDestination(dest, IFL_ERROR_MEMORY, "cannot map " + dest.path);
    data = static_cast<const uint8_t*>(mapped);
    return true;
}

// Example: after a full disk records "cannot write PATH: the disk is full", a later codec failure
// on the same destination reports that message again, not its own.
bool failDestination(IflDest& dest, IflError code, const std::string& reason) {
    // The first failure is the cause (a full disk, ...); what a codec says after it is not.
    if (dest.broken) return fail(dest.failureCode, dest.failure);
    dest.broken = true;
    dest.failureCode = code;
    dest.failure = reason;
    return fail(code, reason);
}

// Any failure, even one writing the override file, marks dest broken.
bool writeBytes(IflDest& dest, const void* data, std::size_t size, std::FILE* file) {
    if (size == 0)
        return true;
    if (std::fwrite(data, 1, size, file != nullptr ? file : dest.file) == size)
        return true;
    return failWrite(dest, errno);
}

bool failWrite(IflDest& dest, int error) {
    return failDestination(dest, IFL_ERROR_WRITE,
                           "cannot write " + dest.path + ": " + systemReason(error));
}

namespace {

// A destination built in memory: its content (or what replaced it) goes to the file now.
bool copyToTarget(IflDest& dest) {
    if (dest.replaced)
        return writeBytes(dest, dest.replacement.data(), dest.replacement.size(), dest.target);
    const uint8_t* data = nullptr;
    std::size_t size = 0;
    if (!mappedContent(dest, data, size)) return false;
    const bool written = writeBytes(dest, data, size, dest.target);
    // The mapping is released whether or not the write succeeded.
    if (data != nullptr) munmap(const_cast<uint8_t*>(data), size);
    return written;
}

}  // namespace

bool closeDestination(IflDest* dest) {
    std::unique_ptr<IflDest> owned(dest);
    if (owned->target != nullptr) {
        // A broken destination or one with a stream error is not copied, so the target opened with
        // "wb" stays empty rather than holding a partial picture. A failed copy marks the
        // destination broken, which is reported below.
        if (!owned->broken && std::ferror(owned->file) == 0) copyToTarget(*owned);
        std::fclose(owned->file);
        // The target takes the memory file's place, so the common flush and close below handle it.
        owned->file = owned->target;
        owned->target = nullptr;
    }
    // Cleared so that a failure which leaves errno alone shows as the generic text.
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
