/*
 * Drives parseCommandLine through tables. Accepted argument lists must give no error, no help
 * request and the expected data folder and picture. Refused lists must give their exact error
 * text, and help must be seen only before "--". usageText must mention the option, help and
 * configuration location strings checked.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvantix::app {
namespace {

namespace fs = std::filesystem;

TEST(CommandLine, AcceptedArgumentsChooseTheDataFolderAndThePicture) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<fs::path> folder;
        std::optional<fs::path> file;
    };
    // The folder may be given as a separate argument or after "=", and before or after the
    // picture.
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{"photo.jpg"}, std::nullopt, fs::path("photo.jpg")},
        {{"--data-folder", "settings"}, fs::path("settings"), std::nullopt},
        {{"--data-folder=/tmp/x", "p.tif"}, fs::path("/tmp/x"), fs::path("p.tif")},
        {{"p.tif", "--data-folder", "d"}, fs::path("d"), fs::path("p.tif")},
        // After "--" a name that looks like an option is a file; a lone "-" is a name too.
        {{"--", "--data-folder"}, std::nullopt, fs::path("--data-folder")},
        {{"-"}, std::nullopt, fs::path("-")},
    };
    for (const Case& row : cases) {
        std::string joined;
        for (const std::string& argument : row.arguments) joined += argument + " ";
        // The trace names a failing row by its arguments joined with spaces.
        SCOPED_TRACE(joined);
        const CommandLine line = parseCommandLine(row.arguments);
        // An empty error string marks the arguments as accepted.
        EXPECT_EQ(line.error, "");
        EXPECT_FALSE(line.help);
        EXPECT_EQ(line.dataFolder, row.folder);
        EXPECT_EQ(line.file, row.file);
    }
}

TEST(CommandLine, RefusedArgumentsSayWhy) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // An empty folder is refused in all three spellings. A second folder is refused even when
    // spelled differently. A second picture is refused, naming the extra one.
    const Case cases[] = {
        {{"--data-folder"}, "--data-folder needs a folder"},
        {{"--data-folder="}, "--data-folder needs a folder"},
        {{"--data-folder", ""}, "--data-folder needs a folder"},
        {{"--data-folder", "d", "--data-folder=e"}, "--data-folder names the data folder; give it once"},
        {{"--desktop"}, "unknown option --desktop"},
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
    // After "--", "--help" is a file name, so no help is asked for.
    EXPECT_FALSE(parseCommandLine({"--", "--help"}).help);
    const std::string usage = usageText();
    for (const char* option : {"--data-folder DIR", "--help", "XDG_CONFIG_HOME", ".config/orvantix"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace orvantix::app
