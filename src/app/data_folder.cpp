/*
 * Settles the data folder from the command line's choice and the environment, returning either the
 * folder or a readable reason. The current directory is taken as it is; a given or desktop folder
 * is made absolute, created with its parents, confirmed to be a directory and normalised.
 */
#include "app/data_folder.h"

#include <system_error>

namespace orvantix::app {

DataFolderResult resolveDataFolder(const CommandLine& commandLine, const char* xdgConfigHome, const char* home) {
    DataFolderResult result;
    std::error_code error;
    std::filesystem::path chosen;
    switch (commandLine.dataFolderChoice) {
        case DataFolderChoice::CurrentDirectory:
            result.folder = std::filesystem::current_path(error);
            if (error) result.error = "The current directory cannot be used as the data folder: " + error.message();
            return result;
        case DataFolderChoice::Given:
            chosen = commandLine.dataFolder;
            break;
        case DataFolderChoice::Desktop: {
            const auto desktop = desktopDataFolder(xdgConfigHome, home);
            if (!desktop) {
                result.error = "Neither XDG_CONFIG_HOME nor HOME names a folder for the settings.";
                return result;
            }
            chosen = *desktop;
            break;
        }
    }
    const std::filesystem::path folder = std::filesystem::absolute(chosen, error);
    if (!error) std::filesystem::create_directories(folder, error);
    std::error_code ignored;
    // Even when create_directories reports no error, the path must be a directory, or the run
    // fails with not_a_directory.
    if (!error && !std::filesystem::is_directory(folder, ignored))
        error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
        // The message shows the folder as it was chosen, not its absolute form.
        result.error = "The data folder " + chosen.string() + " cannot be created: " + error.message();
        return result;
    }
    // For example "a/../b" resolved from /w becomes /w/b.
    result.folder = folder.lexically_normal();
    return result;
}

}  // namespace orvantix::app
