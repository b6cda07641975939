/*
 * Opens a picture file as an IflSource and serves its bytes relative to a movable position.
 * Sniffing gets a cached head of up to kSourceHeadBytes, readers get the whole content loaded into
 * memory once, and streaming readers get ranges read with pread. Every file read goes through
 * readExactly at an explicit offset, so the position lives only in the struct and the descriptor's
 * own offset is never used. Once sourceBytes has loaded the content, sourceHead and
 * readSourceRange serve from memory instead. Bounds are checked against the size taken at open, so
 * a file that shrinks later shows up as a read error.
 */
#include "read/file_source.h"

#include "core/error.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Only a descriptor that was opened is closed; a source whose open failed still holds -1.
IflSource::~IflSource() {
    if (descriptor >= 0) ::close(descriptor);
}

namespace orvantix::imagelib {
namespace {

bool failToOpen(const std::string& path, const std::string& reason) {
    return fail(IFL_ERROR_OPEN, "cannot open " + path + ": " + reason);
}

// Reads exactly `size` bytes at file offset `at`; a file that ends early or an I/O error
// records why.
bool readExactly(const IflSource& source, int64_t at, uint8_t* destination, std::size_t size) {
    while (size > 0) {
        const ssize_t count = ::pread(source.descriptor, destination, size, static_cast<off_t>(at));
        // A signal interrupting the read retries the same offset and size instead of failing.
        if (count < 0 && errno == EINTR) continue;
        // A count of zero before `size` is reached means the file ended early, since the size
        // asked for comes from the length taken at open.
        if (count <= 0)
            return fail(IFL_ERROR_READ,
                        "cannot read " + source.path + ": " +
                            (count < 0 ? std::strerror(errno) : "the file became shorter"));
        destination += count;
        at += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace

std::unique_ptr<IflSource> openFileSource(const std::string& path) {
    // Only a regular file can hold a picture; opening or reading a FIFO or a device may wait
    // for ever. The type is checked before opening, so such a file is never opened; the open
    // itself does not wait (O_NONBLOCK), so a FIFO put in its place after the check is refused
    // by the second check instead of blocking. Regular files ignore the flag; it is cleared.
    const auto refusedType = [&path](const struct stat& status) {
        if (S_ISREG(status.st_mode)) return false;
        failToOpen(path, S_ISDIR(status.st_mode) ? "it is a folder, not a file"
                                                 : "it is not a picture file");
        return true;
    };
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        failToOpen(path, std::strerror(errno));
        return nullptr;
    }
    if (refusedType(status)) return nullptr;
    auto source = std::make_unique<IflSource>();
    source->path = path;
    source->descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (source->descriptor < 0) {
        failToOpen(path, std::strerror(errno));
        return nullptr;
    }
    if (fstat(source->descriptor, &status) != 0) {
        failToOpen(path, std::strerror(errno));
        return nullptr;
    }
    if (refusedType(status)) return nullptr;
    const int flags = ::fcntl(source->descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(source->descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        failToOpen(path, std::strerror(errno));
        return nullptr;
    }
    // st_size here comes from the fstat above, so the limit applies to the file actually opened,
    // not the one stat saw at the path.
    if (status.st_size > kMaxPictureFileBytes) {
        fail(IFL_ERROR_TOO_LARGE, "cannot open " + path + ": the file is larger than 2 GiB");
        return nullptr;
    }
    source->size = status.st_size;
    return source;
}

bool seekSource(IflSource& source, int64_t offset, int whence) {
    int64_t base = 0;
    if (whence == SEEK_CUR) base = source.position;
    else if (whence == SEEK_END) base = source.size;
    else if (whence != SEEK_SET) return fail(IFL_ERROR_ARGUMENT, "unknown seek origin");
    // Example: size 100, position 40, SEEK_CUR gives base 40, so the offset must lie in -40..60
    // and the new position in 0..100; the end itself is allowed.
    if (offset < -base || offset > source.size - base)
        return fail(IFL_ERROR_ARGUMENT, "seek outside the file");
    source.position = base + offset;
    return true;
}

bool sourceHead(IflSource& source, std::span<const uint8_t>& head) {
    // Example: size 10000 at position 8000 gives a 2000-byte head; at the end of the file the head
    // is empty.
    const auto length = static_cast<std::size_t>(
        std::min<int64_t>(sourceRemaining(source), static_cast<int64_t>(kSourceHeadBytes)));
    if (source.loaded) {
        head = std::span<const uint8_t>(source.content.get() + source.position, length);
        return true;
    }
    // The cached head is reused only when it was read at the current position; a seek since then
    // forces a reread.
    if (source.headPosition != source.position) {
        source.head.resize(length);
        // The head is marked invalid before reading, so a failed read leaves nothing the next call
        // would accept as cached.
        source.headPosition = -1;
        if (!readExactly(source, source.position, source.head.data(), length)) return false;
        source.headPosition = source.position;
    }
    head = source.head;
    return true;
}

bool sourceBytes(IflSource& source, std::span<const uint8_t>& bytes) {
    if (!source.loaded) {
        const auto size = static_cast<std::size_t>(source.size);
        // An empty file still gets a one-byte buffer, so a null pointer can only mean the
        // allocation failed.
        source.content.reset(new (std::nothrow) uint8_t[size == 0 ? 1 : size]);
        if (source.content == nullptr)
            return fail(IFL_ERROR_MEMORY, "not enough memory to read " + source.path);
        if (!readExactly(source, 0, source.content.get(), size)) return false;
        source.loaded = true;
        // The head is dropped because sourceHead serves from the content from now on.
        source.head = {};
        source.headPosition = -1;
    }
    // The span starts at the current position, so a later seek changes what the next call returns
    // without rereading.
    bytes = std::span<const uint8_t>(source.content.get(), static_cast<std::size_t>(source.size))
                .subspan(static_cast<std::size_t>(source.position));
    return true;
}

bool readSourceRange(IflSource& source, int64_t offset, uint8_t* destination, std::size_t size) {
    // The sum is taken in unsigned 64 bits so a huge size cannot overflow; the offset is relative
    // to the position, so the limit is the bytes remaining.
    if (offset < 0 ||
        static_cast<uint64_t>(offset) + size > static_cast<uint64_t>(sourceRemaining(source)))
        return fail(IFL_ERROR_READ,
                    "cannot read " + source.path + ": the part asked for lies past its end");
    if (source.loaded) {
        std::memcpy(destination, source.content.get() + source.position + offset, size);
        return true;
    }
    return readExactly(source, source.position + offset, destination, size);
}

}  // namespace orvantix::imagelib
