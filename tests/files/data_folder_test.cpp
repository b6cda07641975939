// Where the editor and orvantix-cli keep their data files.
#include "files/data_folder.h"
#include "support/files_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace orvantix::files {
namespace {

namespace fs = std::filesystem;

// An absolute config folder is used as given with "orvantix" added. A null, empty or relative one
// falls back to the home folder's ".config". Without a usable home either, there is no folder.
TEST(DefaultDataFolder, FollowsXdgConfigHomeAndFallsBackToDotConfig) {
    EXPECT_EQ(defaultDataFolder("/home/ann/cfg", "/home/ann"), fs::path("/home/ann/cfg/orvantix"));
    EXPECT_EQ(defaultDataFolder(nullptr, "/home/ann"), fs::path("/home/ann/.config/orvantix"));
    EXPECT_EQ(defaultDataFolder("", "/home/ann"), fs::path("/home/ann/.config/orvantix"));
    // A relative XDG_CONFIG_HOME is invalid and ignored, never taken from the current directory.
    EXPECT_EQ(defaultDataFolder("cfg", "/home/ann"), fs::path("/home/ann/.config/orvantix"));
    EXPECT_EQ(defaultDataFolder(nullptr, nullptr), std::nullopt);
    EXPECT_EQ(defaultDataFolder(nullptr, ""), std::nullopt);
}

// Without --data-folder the folder is the desktop's settings folder, wherever the program starts;
// either folder is made when missing, and nothing is put into the working directory.
TEST(SettleDataFolder, DefaultAndGivenFoldersAreCreatedWhenMissing) {
    const test::ScratchFolder root;
    const test::ScratchFolder working;
    const fs::path startedIn = fs::current_path();
    // The working directory is switched so that relative results and stray entries show up here;
    // it is restored below.
    fs::current_path(working.path());

    const std::string config = (root.path() / "config").string();
    // Once the config folder is given, the home argument is not consulted.
    const DataFolderResult fromXdg = settleDataFolder(std::nullopt, config.c_str(), "/nonexistent-home");
    EXPECT_EQ(fromXdg.error, "");
    EXPECT_EQ(fromXdg.folder, root.path() / "config" / "orvantix");
    EXPECT_TRUE(fs::is_directory(fromXdg.folder));

    const std::string home = (root.path() / "home").string();
    const DataFolderResult fromHome = settleDataFolder(std::nullopt, nullptr, home.c_str());
    EXPECT_EQ(fromHome.folder, root.path() / "home" / ".config" / "orvantix");
    EXPECT_TRUE(fs::is_directory(fromHome.folder));

    const DataFolderResult nested =
        settleDataFolder(root.path() / "a" / ".." / "b" / "c", config.c_str(), home.c_str());
    EXPECT_EQ(nested.error, "");
    EXPECT_EQ(nested.folder, root.path() / "b" / "c");
    EXPECT_TRUE(fs::is_directory(nested.folder));

    // A relative folder passed in is resolved against the working directory.
    const DataFolderResult relative = settleDataFolder(fs::path("named"), config.c_str(), home.c_str());
    EXPECT_EQ(relative.folder, working.path() / "named");

    fs::current_path(startedIn);
    // Only the relative folder was made in the working directory.
    EXPECT_EQ(test::folderEntries(working.path()), std::vector<std::string>{"named"});
}

TEST(SettleDataFolder, AFolderThatCannotBeMadeIsAnError) {
    const test::ScratchFolder root;
    std::ofstream(root.path() / "file") << "in the way";
    // A plain file stands where the folder must go, so the result carries an error and an empty
    // folder.
    const DataFolderResult blocked = settleDataFolder(root.path() / "file", nullptr, nullptr);
    EXPECT_NE(blocked.error.find("cannot be created"), std::string::npos) << blocked.error;
    EXPECT_TRUE(blocked.folder.empty());
    // With no folder passed in and neither variable set, the error points the user to
    // --data-folder.
    EXPECT_NE(settleDataFolder(std::nullopt, nullptr, nullptr).error.find("--data-folder"), std::string::npos);
}

}  // namespace
}  // namespace orvantix::files
