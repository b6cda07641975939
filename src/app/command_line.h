#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvantix::app {

/// The editor's command line: `orvantix [--data-folder DIR] [FILE]`.
struct CommandLine {
    bool help = false;
    /// The folder named by --data-folder (as written; relative to the current directory); without
    /// it the data files live in files::defaultDataFolder.
    std::optional<std::filesystem::path> dataFolder;
    /// The picture to open once the window is up.
    std::optional<std::filesystem::path> file;
    /// Why the arguments were refused; empty when they were accepted.
    std::string error;
};

/// Reads the arguments after the program name. `--data-folder DIR` and `--data-folder=DIR`
/// are the same; `--` ends the options, so a file name may begin with '-'. --help (or -h)
/// anywhere before `--` asks for help, also among refused arguments.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

/// What `orvantix --help` prints.
std::string usageText();

}  // namespace orvantix::app
