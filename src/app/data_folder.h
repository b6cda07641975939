#pragma once

#include "app/command_line.h"

#include <filesystem>
#include <string>

namespace orvantix::app {

/// The data folder of this run, or why there is none.
struct DataFolderResult {
    std::filesystem::path folder;  ///< absolute
    std::string error;             ///< empty on success
};

/// Settles the data folder the command line chose: the current directory, or the given or
/// desktop folder, which is created when missing (the files in it are the editor's business).
/// `xdgConfigHome` and `home` are the environment's values (null when unset).
DataFolderResult resolveDataFolder(const CommandLine& commandLine, const char* xdgConfigHome, const char* home);

}  // namespace orvantix::app
