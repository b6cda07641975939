#include "app/command_line.h"
#include "app/data_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orvantix::app {
namespace {

namespace fs = std::filesystem;

TEST(CommandLine, AcceptedArgumentsChooseTheDataFolderAndThePicture) {
    struct Case {
        std::vector<std::string> arguments;
        DataFolderChoice choice;
        fs::path folder;
        std::optional<fs::path> file;
    };
    const Case cases[] = {
        {{}, DataFolderChoice::CurrentDirectory, {}, std::nullopt},
        {{"photo.jpg"}, DataFolderChoice::CurrentDirectory, {}, fs::path("photo.jpg")},
        {{"--desktop", "/pictures/a b.png"}, DataFolderChoice::Desktop, {}, fs::path("/pictures/a b.png")},
        {{"--data-folder", "settings"}, DataFolderChoice::Given, "settings", std::nullopt},
        {{"--data-folder=/tmp/x", "p.tif"}, DataFolderChoice::Given, "/tmp/x", fs::path("p.tif")},
        {{"p.tif", "--data-folder", "d"}, DataFolderChoice::Given, "d", fs::path("p.tif")},
        // After "--" a name that looks like an option is a file; a lone "-" is a name too.
        {{"--", "--desktop"}, DataFolderChoice::CurrentDirectory, {}, fs::path("--desktop")},
        {{"-"}, DataFolderChoice::CurrentDirectory, {}, fs::path("-")},
    };
    for (const Case& row : cases) {
        std::string joined;
        for (const std::string& argument : row.arguments) joined += argument + " ";
        SCOPED_TRACE(joined);
        const CommandLine line = parseCommandLine(row.arguments);
        EXPECT_EQ(line.error, "");
        EXPECT_FALSE(line.help);
        EXPECT_EQ(line.dataFolderChoice, row.choice);
        EXPECT_EQ(line.dataFolder, row.folder);
        EXPECT_EQ(line.file, row.file);
    }
}

TEST(CommandLine, RefusedArgumentsSayWhy) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--data-folder"}, "--data-folder needs a folder"},
        {{"--data-folder="}, "--data-folder needs a folder"},
        {{"--data-folder", ""}, "--data-folder needs a folder"},
        {{"--desktop", "--data-folder", "d"}, "--desktop and --data-folder name the data folder; give one of them once"},
        {{"--desktop", "--desktop"}, "--desktop and --data-folder name the data folder; give one of them once"},
        {{"a.jpg", "b.jpg"}, "only one picture can be opened: b.jpg"},
        {{"--fullscreen"}, "unknown option --fullscreen"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.error);
        EXPECT_EQ(parseCommandLine(row.arguments).error, row.error);
    }
}

TEST(CommandLine, HelpIsSeenAnywhereBeforeTheEndOfOptions) {
    EXPECT_TRUE(parseCommandLine({"--help"}).help);
    EXPECT_TRUE(parseCommandLine({"-h", "photo.jpg"}).help);
    // Qt's own options are not known yet when help is looked for.
    EXPECT_TRUE(parseCommandLine({"-platform", "offscreen", "--help"}).help);
    EXPECT_FALSE(parseCommandLine({"--", "--help"}).help);
    const std::string usage = usageText();
    for (const char* option : {"--desktop", "--data-folder DIR", "--help", "XDG_CONFIG_HOME"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(DesktopDataFolder, FollowsXdgConfigHomeAndFallsBackToDotConfig) {
    EXPECT_EQ(desktopDataFolder("/home/ann/cfg", "/home/ann"), fs::path("/home/ann/cfg/orvantix"));
    EXPECT_EQ(desktopDataFolder(nullptr, "/home/ann"), fs::path("/home/ann/.config/orvantix"));
    EXPECT_EQ(desktopDataFolder("", "/home/ann"), fs::path("/home/ann/.config/orvantix"));
    // A relative XDG_CONFIG_HOME is invalid and ignored, never taken from the current directory.
    EXPECT_EQ(desktopDataFolder("cfg", "/home/ann"), fs::path("/home/ann/.config/orvantix"));
    EXPECT_EQ(desktopDataFolder(nullptr, nullptr), std::nullopt);
    EXPECT_EQ(desktopDataFolder(nullptr, ""), std::nullopt);
}

class DataFolderTest : public testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override { fs::remove_all(m_root); }

    const fs::path m_root = fs::temp_directory_path() / ("orvantix-data-folder-" + std::to_string(::getpid()));
};

TEST_F(DataFolderTest, DesktopAndGivenFoldersAreCreatedWhenMissing) {
    CommandLine desktop;
    desktop.dataFolderChoice = DataFolderChoice::Desktop;
    const std::string config = (m_root / "config").string();
    const DataFolderResult fromXdg = resolveDataFolder(desktop, config.c_str(), "/nonexistent-home");
    EXPECT_EQ(fromXdg.error, "");
    EXPECT_EQ(fromXdg.folder, m_root / "config" / "orvantix");
    EXPECT_TRUE(fs::is_directory(fromXdg.folder));

    const std::string home = (m_root / "home").string();
    const DataFolderResult fromHome = resolveDataFolder(desktop, nullptr, home.c_str());
    EXPECT_EQ(fromHome.folder, m_root / "home" / ".config" / "orvantix");
    EXPECT_TRUE(fs::is_directory(fromHome.folder));

    CommandLine given;
    given.dataFolderChoice = DataFolderChoice::Given;
    given.dataFolder = m_root / "a" / ".." / "b" / "c";
    const DataFolderResult nested = resolveDataFolder(given, nullptr, nullptr);
    EXPECT_EQ(nested.error, "");
    EXPECT_EQ(nested.folder, m_root / "b" / "c");
    EXPECT_TRUE(fs::is_directory(nested.folder));

    EXPECT_EQ(resolveDataFolder(CommandLine{}, nullptr, nullptr).folder, fs::current_path());
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsAnError) {
    std::ofstream(m_root / "file") << "in the way";
    CommandLine given;
    given.dataFolderChoice = DataFolderChoice::Given;
    given.dataFolder = m_root / "file";
    const DataFolderResult blocked = resolveDataFolder(given, nullptr, nullptr);
    EXPECT_NE(blocked.error.find("cannot be created"), std::string::npos) << blocked.error;
    EXPECT_TRUE(blocked.folder.empty());

    CommandLine desktop;
    desktop.dataFolderChoice = DataFolderChoice::Desktop;
    EXPECT_NE(resolveDataFolder(desktop, nullptr, nullptr).error, "");
}

}  // namespace
}  // namespace orvantix::app
