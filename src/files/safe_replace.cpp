#include "files/safe_replace.h"

#include "files/in_place_rewrite.h"
#include "files/interrupted_writes.h"
#include "files/replace_target.h"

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

TemporarySibling::TemporarySibling(std::filesystem::path target, std::filesystem::path sibling,
                                   Links links)
    : m_target(std::move(target)), m_path(std::move(sibling)), m_links(links),
      m_registration(m_path.empty() ? -1 : rememberPartialFile(m_path)) {}

TemporarySibling::TemporarySibling(TemporarySibling&& other) noexcept
    : m_target(std::move(other.m_target)), m_path(std::move(other.m_path)), m_links(other.m_links),
      m_registration(other.m_registration) {
    other.m_path.clear();
    other.m_registration = -1;
}

TemporarySibling::~TemporarySibling() { discard(); }

TemporarySibling TemporarySibling::create(const std::filesystem::path& target,
                                          FileOutcome& outcome, Links links) {
    // The sibling goes beside the file that is really replaced, where the rename can reach.
    const ReplaceTarget replaced = inspectReplaceTarget(target, links);
    if (!replaced.refusal.empty()) {
        outcome = FileOutcome::failure(replaced.refusal);
        return TemporarySibling(replaced.path, {}, links);
    }
    const std::filesystem::path folder = folderOf(replaced.path);
    std::random_device seed;
    std::mt19937_64 random(seed());
    int error = 0;
    for (int attempt = 0; attempt < 64; ++attempt) {
        char tag[17];
        std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(random()));
        std::string name(1, '.');
        name.append(replaced.path.filename().string(), 0, kKeptNameBytes);
        name.append(1, '.').append(tag).append(".part");
        std::filesystem::path sibling = folder / name;
        // A stop signal between making the file and remembering it would leave it behind.
        const HeldStopSignals held;
        // O_EXCL: never reuse a name another writer holds; mode 0666 lets the umask decide.
        const int descriptor =
            ::open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            ::close(descriptor);
            outcome = FileOutcome::success();
            return TemporarySibling(replaced.path, std::move(sibling), links);
        }
        error = errno;
        if (error != EEXIST) break;
    }
    outcome = FileOutcome::failure(systemReason("cannot create a file in " + folder.string(), error));
    return TemporarySibling(replaced.path, {}, links);
}

FileOutcome TemporarySibling::commit(Durability durability) {
    if (m_path.empty()) return FileOutcome::failure("no file was written");
    // Looked at again: the target may have changed while the new file was written.
    const ReplaceTarget replaced = inspectReplaceTarget(m_target, m_links);
    if (!replaced.refusal.empty()) {
        discard();
        return FileOutcome::failure(replaced.refusal);
    }
    const bool durable = durability == Durability::Always;
    // Rewriting in place needs the new content safe on disk before the old one is touched.
    if (durable || replaced.exists) {
        if (const int error = syncFile(m_path); error != 0) {
            discard();
            return FileOutcome::failure(systemReason("cannot write " + m_target.string(), error));
        }
    }
    // A rename would split a hard-linked file: this name would get the new content and the
    // others keep the old. The file is rewritten in place instead, after the complete new
    // content is safe beside it.
    if (replaced.rewriteInPlace) {
        // Held until the sibling's fate is settled: a signal must neither stop the copy
        // half-way nor remove the sibling once it is the only whole copy.
        const HeldStopSignals held;
        const InPlaceRewrite rewrite = rewriteInPlace(m_path, replaced);
        if (rewrite.keepFinished) release();
        discard();
        return rewrite.outcome;
    }
    if (replaced.exists) ::chmod(m_path.c_str(), replaced.status.st_mode & 07777);
    if (::rename(m_path.c_str(), replaced.path.c_str()) != 0) {
        const int error = errno;
        discard();
        return FileOutcome::failure(systemReason("cannot replace " + m_target.string(), error));
    }
    release();
    if (durable) syncFolder(folderOf(replaced.path));
    return FileOutcome::success();
}

void TemporarySibling::discard() {
    if (m_path.empty()) return;
    ::unlink(m_path.c_str());
    release();
}

void TemporarySibling::release() {
    m_path.clear();
    forgetPartialFile(m_registration);
    m_registration = -1;
}

FileOutcome replaceFileContents(const std::filesystem::path& target, std::string_view contents,
                                Links links) {
    FileOutcome outcome;
    TemporarySibling sibling = TemporarySibling::create(target, outcome, links);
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
