#include "files/safe_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace orvantix::files {
namespace {

// The sibling's name keeps this much of the target's name, so that with its dot, tag and
// ending it stays within the 255 bytes a file name may have.
constexpr std::size_t kKeptNameBytes = 200;

std::string systemReason(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

std::filesystem::path folderOf(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// A full disk or an I/O error may only show at fsync; the rename must wait for it.
int syncFile(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return errno;
    const int result = ::fsync(descriptor) == 0 ? 0 : errno;
    ::close(descriptor);
    return result;
}

// Makes the rename itself durable; a folder that cannot be synced costs nothing but that.
void syncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// A FIFO, device or folder in the target's place is not ours to remove: it is never replaced
// by a file. Empty when the target is a regular file or missing.
std::string refusedTarget(const std::filesystem::path& target) {
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return {};
    return target.string() + " is not a regular file";
}

bool writeAll(int descriptor, std::string_view contents, int& error) {
    while (!contents.empty()) {
        const ssize_t written = ::write(descriptor, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

TemporarySibling::TemporarySibling(std::filesystem::path target, std::filesystem::path sibling)
    : m_target(std::move(target)), m_path(std::move(sibling)) {}

TemporarySibling::TemporarySibling(TemporarySibling&& other) noexcept
    : m_target(std::move(other.m_target)), m_path(std::move(other.m_path)) {
    other.m_path.clear();
}

TemporarySibling::~TemporarySibling() { discard(); }

TemporarySibling TemporarySibling::create(const std::filesystem::path& target,
                                          FileOutcome& outcome) {
    if (std::string reason = refusedTarget(target); !reason.empty()) {
        outcome = FileOutcome::failure(std::move(reason));
        return TemporarySibling(target, {});
    }
    const std::filesystem::path folder = folderOf(target);
    std::random_device seed;
    std::mt19937_64 random(seed());
    int error = 0;
    for (int attempt = 0; attempt < 64; ++attempt) {
        char tag[17];
        std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(random()));
        std::string name(1, '.');
        name.append(target.filename().string(), 0, kKeptNameBytes);
        name.append(1, '.').append(tag).append(".part");
        std::filesystem::path sibling = folder / name;
        // O_EXCL: never reuse a name another writer holds; mode 0666 lets the umask decide.
        const int descriptor =
            ::open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            ::close(descriptor);
            outcome = FileOutcome::success();
            return TemporarySibling(target, std::move(sibling));
        }
        error = errno;
        if (error != EEXIST) break;
    }
    outcome = FileOutcome::failure(systemReason("cannot create a file in " + folder.string(), error));
    return TemporarySibling(target, {});
}

FileOutcome TemporarySibling::commit(Durability durability) {
    if (m_path.empty()) return FileOutcome::failure("no file was written");
    struct stat existing {};
    const bool replacing = ::stat(m_target.c_str(), &existing) == 0;
    const bool durable = durability == Durability::Always;
    if (durable || replacing) {
        if (const int error = syncFile(m_path); error != 0) {
            discard();
            return FileOutcome::failure(systemReason("cannot write " + m_target.string(), error));
        }
    }
    // Checked again: the target may have changed while the new file was written.
    if (std::string reason = refusedTarget(m_target); !reason.empty()) {
        discard();
        return FileOutcome::failure(std::move(reason));
    }
    if (replacing) ::chmod(m_path.c_str(), existing.st_mode & 07777);
    if (::rename(m_path.c_str(), m_target.c_str()) != 0) {
        const int error = errno;
        discard();
        return FileOutcome::failure(systemReason("cannot replace " + m_target.string(), error));
    }
    m_path.clear();
    if (durable) syncFolder(folderOf(m_target));
    return FileOutcome::success();
}

void TemporarySibling::discard() {
    if (m_path.empty()) return;
    ::unlink(m_path.c_str());
    m_path.clear();
}

FileOutcome replaceFileContents(const std::filesystem::path& target, std::string_view contents) {
    FileOutcome outcome;
    TemporarySibling sibling = TemporarySibling::create(target, outcome);
    if (!outcome.ok()) return outcome;
    const int descriptor = ::open(sibling.path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (descriptor < 0) return FileOutcome::failure(systemReason("cannot write " + target.string(), errno));
    int error = 0;
    const bool written = writeAll(descriptor, contents, error);
    if (::close(descriptor) != 0 && written) error = errno;
    if (!written || error != 0) return FileOutcome::failure(systemReason("cannot write " + target.string(), error));
    return sibling.commit(TemporarySibling::Durability::Always);
}

}  // namespace orvantix::files
