#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvantix::app {

/// Where the data files (Conf.Vlx, Rmv.Vlx) live for this run.
enum class DataFolderChoice {
    CurrentDirectory,  ///< no option: the folder the editor was started from
    Given,             ///< --data-folder DIR
    Desktop,           ///< --desktop: $XDG_CONFIG_HOME/orvantix, as the desktop entry starts it
};

/// The editor's command line: `orvantix [--desktop | --data-folder DIR] [FILE]`.
struct CommandLine {
    bool help = false;
    DataFolderChoice dataFolderChoice = DataFolderChoice::CurrentDirectory;
    /// The folder named by --data-folder (as written; relative to the current directory).
    std::filesystem::path dataFolder;
    /// The picture to open once the window is up.
    std::optional<std::filesystem::path> file;
    /// Why the arguments were refused; empty when they were accepted.
    std::string error;
};

/// Reads the arguments after the program name. `--data-folder DIR` and `--data-folder=DIR`
/// are the same; `--` ends the options, so a file name may begin with '-'. --help (or -h)
/// anywhere before `--` asks for help, also among refused arguments.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

/// The data folder a desktop start uses: `xdgConfigHome`/orvantix, or `home`/.config/orvantix
/// when XDG_CONFIG_HOME is unset, empty or relative (such a value is to be ignored). Null
/// arguments stand for unset variables; with neither set, nothing.
std::optional<std::filesystem::path> desktopDataFolder(const char* xdgConfigHome, const char* home);

/// What `orvantix --help` prints.
std::string usageText();

}  // namespace orvantix::app
