/*
 * Gives an existing file new content without replacing its directory entry, by writing through the
 * file's own descriptor, so that every hard link shows the new bytes. rewriteInPlace opens the
 * finished file for its size, then opens the target without following links. It checks device,
 * inode and type against the ReplaceTarget status taken earlier, reserves room, and copies the
 * content with positioned reads and writes. Then it truncates to the new size, syncs and closes.
 * Failures before the copy report keepFinished false, because the target is untouched. From the
 * copy on they report true.
 */
#include "files/in_place_rewrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace orvantix::files {
namespace {

// 64 KiB per read.
constexpr std::size_t kCopyBlockBytes = 1 << 16;

// Closes a descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor() {
        if (m_descriptor >= 0) ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_descriptor; }
    /// Closes now; the error of close, or 0.
    int close() {
        // errno is taken at once, and the descriptor is set to -1 so the destructor does not close
        // it a second time.
        const int result = ::close(m_descriptor) == 0 ? 0 : errno;
        m_descriptor = -1;
        return result;
    }

private:
    int m_descriptor;
};

// Copies `size` bytes from `from` to the start of `to`; 0 or the error.
int copyBytes(int from, int to, off_t size) {
    std::vector<char> block(kCopyBlockBytes);
    for (off_t at = 0; at < size;) {
        // Explicit offsets make the copy independent of either descriptor's file position.
        const ssize_t count = ::pread(from, block.data(), block.size(), at);
        if (count < 0 && errno == EINTR) continue;
        // A read of 0 bytes before `size` is reached (the source shrank since fstat) is reported
        // as EIO.
        if (count <= 0) return count < 0 ? errno : EIO;
        // pwrite may write less than asked, so the rest of the block is written in further calls.
        for (ssize_t done = 0; done < count;) {
            const ssize_t written = ::pwrite(to, block.data() + done,
                                             static_cast<std::size_t>(count - done), at + done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return written < 0 ? errno : EIO;
            done += written;
        }
        at += count;
    }
    return 0;
}

FileOutcome systemFailure(const ReplaceTarget& target, int error) {
    return FileOutcome::failure("cannot write " + target.path.string() + ": " +
                                std::strerror(error));
}

}  // namespace

InPlaceRewrite rewriteInPlace(const std::filesystem::path& finished, const ReplaceTarget& target) {
    const Descriptor source(::open(finished.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat sourceStatus {};
    // errno here comes from whichever of open or fstat failed.
    if (source.get() < 0 || ::fstat(source.get(), &sourceStatus) != 0)
        return {systemFailure(target, errno), false};
    // O_NONBLOCK and O_NOFOLLOW: whatever took the file's place since it was looked at is
    // opened without waiting and without following, then refused as not the same file.
    Descriptor destination(
        ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat status {};
    if (destination.get() < 0 || ::fstat(destination.get(), &status) != 0)
        return {systemFailure(target, errno), false};
    // A path now naming another file, or a non-regular one, is refused before a byte is written.
    if (status.st_dev != target.status.st_dev || status.st_ino != target.status.st_ino ||
        !S_ISREG(status.st_mode))
        return {FileOutcome::failure(target.path.string() + " changed while it was written"), false};

    const off_t size = sourceStatus.st_size;
    if (size > 0) {
        // FALLOC_FL_KEEP_SIZE reserves blocks without changing the visible size. Only the
        // out-of-room errors stop here, and any other failure, such as a file system without
        // fallocate, goes on to copy unreserved.
        const int reserved = ::fallocate(destination.get(), FALLOC_FL_KEEP_SIZE, 0, size);
        if (reserved != 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
            return {systemFailure(target, errno), false};
    }

    int error = copyBytes(source.get(), destination.get(), size);
    // Cuts away the old tail when the new content is shorter: an old 10000-byte file given 4000
    // bytes ends at 4000.
    if (error == 0 && ::ftruncate(destination.get(), size) != 0) error = errno;
    if (error == 0 && ::fsync(destination.get()) != 0) error = errno;
    // The close error is used only when every earlier step succeeded, so the first error is the
    // one reported.
    if (const int closed = destination.close(); error == 0) error = closed;
    if (error == 0) return {FileOutcome::success(), false};
    return {FileOutcome::failure("cannot write " + target.path.string() + ": " +
                                 std::strerror(error) + "; it (and every other name of it) may " +
                                 "be damaged; the whole new content is kept in " +
                                 finished.string()),
            true};
}

}  // namespace orvantix::files
