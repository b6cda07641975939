#pragma once

#include "support/fake_platform.h"
#include "shell/application.h"
#include "shell/commands.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace orvantix::shell::testing {

/// A picture with distinct pixels in a narrow tonal range, so that every correction changes it
/// and every quarter turn is visible.
inline Image gradientPicture(int width, int height) {
    Image picture = Image::allocate(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(60 + (x * 7 + y * 3) % 120);
            p[1] = static_cast<std::uint8_t>(50 + (x * 5 + y * 11) % 110);
            p[2] = static_cast<std::uint8_t>(40 + (x * 13 + y * 2) % 100);
        }
    return picture;
}

/// Writes `picture` as a binary PPM (the simplest format the library reads).
inline void writePpm(const std::filesystem::path& file, const Image& picture) {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << picture.width() << ' ' << picture.height() << "\n255\n";
    out.write(reinterpret_cast<const char*>(picture.data()),
              static_cast<std::streamsize>(picture.byteCount()));
}

/// Lets this process's address space grow by at most `headroom` bytes from now on, after
/// handing freed memory back; false when the limit cannot be set. For a command run short of
/// memory inside a death test's child process.
inline bool limitAddressSpaceGrowth(rlim_t headroom) {
    malloc_trim(0);
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    const rlim_t bound =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + headroom;
    const rlimit limit{bound, bound};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

/// For a death test that runs a command short of memory: while it lives, the child process
/// runs the test alone from its start and every block of a megabyte or more is mapped on its
/// own and unmapped when freed, so the address-space limit meets every large allocation.
class ShortOfMemoryRun {
public:
    ShortOfMemoryRun() : m_style(GTEST_FLAG_GET(death_test_style)) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        mallopt(M_MMAP_THRESHOLD, 1 << 20);
    }
    ~ShortOfMemoryRun() { GTEST_FLAG_SET(death_test_style, m_style); }
    ShortOfMemoryRun(const ShortOfMemoryRun&) = delete;
    ShortOfMemoryRun& operator=(const ShortOfMemoryRun&) = delete;

private:
    std::string m_style;
};

/// An application over a fake platform, with the real library, and a fresh folder that serves
/// as data folder and picture folder.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 (std::string("orvantix_shell_") + info->test_suite_name() + "_" + info->name() +
                  "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "data");
        std::filesystem::create_directories(folder / "pictures");
        restart();
        ASSERT_TRUE(app->library().complete()) << "libOrvantix not found in " ORVANTIX_BIN_DIR;
    }

    /// A fresh application and platform over the same folders, started and laid out at 800 x 600.
    void restart() {
        app.reset();
        platform = FakePlatform();
        app = std::make_unique<Application>(
            platform, ApplicationSetup{folder / "data", std::filesystem::path(ORVANTIX_BIN_DIR)});
        app->start();
        app->layout(800, 600);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path picturePath(const std::string& name) const {
        return folder / "pictures" / name;
    }

    /// Writes a fixture picture into the picture folder and returns its path.
    std::string addPicture(const std::string& name, int width = 16, int height = 8) {
        writePpm(picturePath(name), gradientPicture(width, height));
        return picturePath(name).string();
    }

    /// Opens `path` through the faked Open dialog.
    void openThroughDialog(const std::string& path) {
        platform.openResults.push_back(FakePlatform::chosen(path));
        app->command(command::kOpen);
    }

    /// True when the menu item is enabled after the menus were about to open.
    bool menuEnabled(int number) {
        app->menuAboutToOpen();
        return platform.menuEnabled.at(number);
    }

    FakePlatform platform;
    std::filesystem::path folder;
    std::unique_ptr<Application> app;
};

}  // namespace orvantix::shell::testing
