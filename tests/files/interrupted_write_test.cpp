// A program stopped by Ctrl-C, a hang-up or kill while it writes leaves no half-written file.
#include "document/picture_reader.h"
#include "files/interrupted_writes.h"
#include "files/picture_writer.h"
#include "support/files_test_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace orvantix::files {
namespace {

namespace fs = std::filesystem;

bool holdsPartialFile(const fs::path& folder) {
    for (const std::string& name : test::folderEntries(folder))
        if (name.ends_with(".part")) return true;
    return false;
}

TEST(InterruptedWrite, TheSignalsThatStopTheProgramRemoveThePartialFile) {
    const ImageLibrary& library = test::library();
    const Image picture = test::noise(1500, 1000);  // 4.5 MB: each write takes a while
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        test::ScratchFolder folder;
        const fs::path target = folder.path() / "big.bmp";
        const pid_t child = ::fork();
        if (child == 0) {
            // As in a program started from a terminal, whatever the test runner ignores.
            ::signal(signal, SIG_DFL);
            // Writes until stopped; replacing the file each time after the first.
            for (;;)
                if (!writePicture(library, picture, IFL_TYPE_BMP, target, 95).ok()) ::_exit(3);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!holdsPartialFile(folder.path()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
        EXPECT_EQ(WTERMSIG(status), signal);  // it still ends as that signal ends it
        EXPECT_FALSE(holdsPartialFile(folder.path()));
        if (fs::exists(target)) {
            EXPECT_TRUE(readPicture(library, target).image == picture);
        }
    }
}

// The signal reaches whichever thread does not block it: a step held on one thread must still
// finish while another thread of the program takes the signal, which then ends the program.
TEST(InterruptedWrite, AHeldStepFinishesWhicheverThreadTheSignalReaches) {
    test::ScratchFolder folder;
    const fs::path started = folder.path() / "started";
    const fs::path finished = folder.path() / "finished";
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGTERM, SIG_DFL);
        // Started before the hold, so it does not inherit the held mask.
        std::thread idle([] {
            for (;;) ::pause();
        });
        idle.detach();
        {
            const HeldStopSignals held;
            test::writeFile(started, "");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            test::writeFile(finished, "");
        }
        std::this_thread::sleep_for(std::chrono::seconds(20));
        ::_exit(3);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(started) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(fs::exists(finished)) << "the held step was cut short";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

}  // namespace
}  // namespace orvantix::files
