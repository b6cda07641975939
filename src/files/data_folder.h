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

/// The folder that holds the data files: the current directory at start-up, kept for the run.
class DataFolder {
public:
    explicit DataFolder(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    /// The current directory, as an absolute path.
    static DataFolder fromCurrentDirectory();

    const std::filesystem::path& folder() const { return m_folder; }
    std::filesystem::path configurationFile() const { return m_folder / kConfigurationFileName; }
    std::filesystem::path dialogValuesFile() const { return m_folder / kDialogValuesFileName; }

private:
    std::filesystem::path m_folder;
};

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
