#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace orvantix::files {

/// The version stamp that opens both data files; any other stamp means "write the defaults".
inline constexpr int kDataFileStamp = 30304;

/// File names of the two data files inside the data folder.
inline constexpr const char* kConfigurationFileName = "Conf.Vlx";
inline constexpr const char* kDialogValuesFileName = "Rmv.Vlx";

/// The folder that holds the data files, settled once at start-up (settleDataFolder) and kept
/// for the run.
class DataFolder {
public:
    explicit DataFolder(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    const std::filesystem::path& folder() const { return m_folder; }
    std::filesystem::path configurationFile() const { return m_folder / kConfigurationFileName; }
    std::filesystem::path dialogValuesFile() const { return m_folder / kDialogValuesFileName; }

private:
    std::filesystem::path m_folder;
};

/// The data folder when none is named: `xdgConfigHome`/orvantix, or `home`/.config/orvantix when
/// XDG_CONFIG_HOME is unset, empty or relative (such a value is to be ignored). Null arguments
/// stand for unset variables; with neither set, nothing. Never the working directory: a program
/// started from a shell in a photo folder must not leave its files among the photos.
std::optional<std::filesystem::path> defaultDataFolder(const char* xdgConfigHome, const char* home);

/// The data folder of a run, or why there is none.
struct DataFolderResult {
    std::filesystem::path folder;  ///< absolute, normalised
    std::string error;             ///< empty on success
};

/// Settles the data folder of the editor and of orvantix-cli alike: `given` (--data-folder, as
/// written, relative to the current directory) or else defaultDataFolder, created with its
/// parents when missing. `xdgConfigHome` and `home` are the environment's values (null when unset).
DataFolderResult settleDataFolder(const std::optional<std::filesystem::path>& given, const char* xdgConfigHome,
                                  const char* home);

/// The largest data file read. Both hold a few short records (under 1 KB even with every text
/// field full of four-byte characters); anything longer is damaged, and reading a huge or
/// sparse file whole would exhaust the memory.
inline constexpr std::size_t kLargestDataFile = 16 * 1024;

/// The whole content of a data file; nothing when it is missing, cannot be read, is longer
/// than kLargestDataFile, or is not a regular file of its own: a symbolic link is not followed
/// (it counts as damaged, so the file is written anew in its place), and a FIFO or a device is
/// never opened, so reading never waits for a writer.
std::optional<std::string> readDataFile(const std::filesystem::path& file);

}  // namespace orvantix::files
