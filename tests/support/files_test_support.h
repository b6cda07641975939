// Scratch folders, read-only folders and full disks for the file tests, and the real
// libOrvantix from the build.
#pragma once

#include "document/image.h"
#include "imagelib/loader/image_library.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace orvantix::files::test {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

inline void writeFile(const fs::path& file, const std::string& contents) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << contents;
}

inline std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// Runs `work` in a child process that is stopped after `seconds` and returns what `work`
/// returned (0 for success), or minus the signal that ended the child (-SIGALRM when it took
/// too long). A call that would wait for ever fails the test instead of stopping it.
inline int childResultWithin(unsigned seconds, const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(seconds);
        ::_exit(work());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

/// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "orvantix-files-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

inline bool mountTmpfs(const fs::path& folder, const char* size) {
    return ::geteuid() == 0 &&
           ::mount("tmpfs", folder.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
}

/// A folder holding `files` (name to content) that nobody may write to: a read-only mount
/// when the tests run as root (root ignores permission bits), else a folder with mode 0555.
class ReadOnlyFolder {
public:
    ReadOnlyFolder(const fs::path& folder, const std::map<std::string, std::string>& files)
        : m_path(folder) {
        fs::create_directories(folder);
        m_mounted = mountTmpfs(folder, "1m");
        for (const auto& [name, contents] : files) writeFile(folder / name, contents);
        if (m_mounted) {
            const int remounted =
                ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
            EXPECT_EQ(remounted, 0) << "cannot make " << folder << " read-only";
        } else {
            fs::permissions(folder, fs::perms(0555));
        }
    }
    ~ReadOnlyFolder() {
        if (m_mounted) ::umount2(m_path.c_str(), MNT_DETACH);
        else fs::permissions(m_path, fs::perms(0755));
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
    bool m_mounted = false;
};

/// A folder on a disk that can be filled up: a 256 KiB tmpfs when the tests run as root, else
/// a file-size limit that makes every write past the first bytes fail as a full disk would.
class FullDisk {
public:
    explicit FullDisk(const fs::path& folder) : m_path(folder) {
        fs::create_directories(folder);
        m_mounted = mountTmpfs(folder, "256k");
    }
    ~FullDisk() {
        release();
        if (m_mounted) ::umount2(m_path.c_str(), MNT_DETACH);
    }
    const fs::path& path() const { return m_path; }

    /// Leaves `spare` bytes free.
    void fill(std::size_t spare = 0) {
        if (m_mounted) {
            const int descriptor = ::open((m_path / ".filler").c_str(), O_WRONLY | O_CREAT, 0600);
            const std::vector<char> block(4096, 'x');
            std::size_t written = 0;
            while (::write(descriptor, block.data(), block.size()) > 0) written += block.size();
            if (::ftruncate(descriptor, static_cast<off_t>(written - std::min(written, spare))) != 0)
                ADD_FAILURE() << "cannot size the filler";
            ::close(descriptor);
        } else {
            ::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &m_limit);
            rlimit tiny = m_limit;
            tiny.rlim_cur = spare;
            ::setrlimit(RLIMIT_FSIZE, &tiny);
            m_limited = true;
        }
    }
    void release() {
        if (m_mounted) ::unlink((m_path / ".filler").c_str());
        if (m_limited) ::setrlimit(RLIMIT_FSIZE, &m_limit);
        m_limited = false;
    }

private:
    fs::path m_path;
    bool m_mounted = false;
    bool m_limited = false;
    rlimit m_limit{};
};

/// The libOrvantix built beside the tests, loaded once.
inline const ImageLibrary& library() {
    static ImageLibraryLoader loader;
    static const bool loaded = loader.load(ORVANTIX_BIN_DIR, [](const std::string& text, const std::string&) {
        ADD_FAILURE() << text;
    });
    EXPECT_TRUE(loaded);
    return loader.library();
}

/// A picture with a different colour in every pixel, so any change shows.
inline Image gradient(std::int32_t width, std::int32_t height) {
    Image image = Image::allocate(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1));
            p[2] = static_cast<std::uint8_t>((x + y) * 7);
        }
    return image;
}

/// A picture of pseudo-random pixels: no file type compresses it much.
inline Image noise(std::int32_t width, std::int32_t height) {
    Image image = Image::allocate(width, height);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < image.byteCount(); ++i) {
        state = state * 1664525u + 1013904223u;
        image.data()[i] = static_cast<std::uint8_t>(state >> 24);
    }
    return image;
}

}  // namespace orvantix::files::test
