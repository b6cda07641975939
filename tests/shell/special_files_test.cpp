// FIFOs where the editor expects files: named like a picture in the folder it browses, or in
// the place of its data files. Opening one would wait for a writer for ever.
#include "support/application_fixture.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace orvantix::shell::testing {
namespace {

using namespace command;

// Runs `work` in a child process stopped after ten seconds: what `work` returned (0 for
// success), or minus the signal that ended the child (-SIGALRM when it waited).
int childResult(const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        ::_exit(work());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

class SpecialFilesTest : public ApplicationTest {};

TEST_F(SpecialFilesTest, BrowsingStepsOverAFifoNamedLikeAPicture) {
    addPicture("a.ppm", 4, 3);
    ASSERT_EQ(::mkfifo(picturePath("b.ppm").c_str(), 0644), 0);
    addPicture("c.ppm", 6, 3);
    openThroughDialog(picturePath("a.ppm").string());
    ASSERT_EQ(app->currentFileTitle(), "a.ppm");
    const int result = childResult([this] {
        app->command(kNext);
        if (app->currentFileTitle() != "c.ppm") return 1;
        app->command(kPrevious);
        if (app->currentFileTitle() != "a.ppm") return 2;
        const std::size_t messages = platform.messages.size();
        openThroughDialog(picturePath("b.ppm").string());
        if (platform.messages.size() != messages + 1) return 3;
        if (platform.messages.back().text.find("not a picture file") == std::string::npos) return 4;
        return app->currentFileTitle() == "a.ppm" ? 0 : 5;
    });
    EXPECT_EQ(result, 0) << "1, 2: wrong picture, 3, 4: no message, 5: changed, -14: waited";
}

TEST(SpecialDataFiles, StartAndEndUseTheDefaultsAndLeaveTheFifosAlone) {
    const auto folder = std::filesystem::temp_directory_path() / "orvantix_shell_fifo_data";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* name : {"Conf.Vlx", "Rmv.Vlx"})
        ASSERT_EQ(::mkfifo((folder / name).c_str(), 0644), 0) << name;
    const int result = childResult([&folder] {
        FakePlatform platform;
        Application app(platform, ApplicationSetup{folder, std::filesystem::path(ORVANTIX_BIN_DIR)});
        app.start();
        if (platform.appliedPlacements.size() != 1) return 1;
        const WindowPlacement& placement = platform.appliedPlacements.back();
        if (placement.left != 72 || placement.top != 77 || placement.right != 808 ||
            placement.bottom != 490)
            return 2;
        return app.closeRequested() ? 0 : 3;
    });
    EXPECT_EQ(result, 0) << "1, 2: not the default placement, 3: not closed, -14: waited";
    for (const char* name : {"Conf.Vlx", "Rmv.Vlx"})
        EXPECT_TRUE(std::filesystem::is_fifo(folder / name)) << name;
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orvantix::shell::testing
