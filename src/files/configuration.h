#pragma once

#include "files/data_folder.h"
#include "files/file_outcome.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvantix::files {

/// The main window's placement as the configuration file stores it (eleven integers).
struct WindowPlacement {
    int showCommand = 1;
    int length = 44;
    int flags = 0;
    int minimizedX = -1;
    int minimizedY = -1;
    int maximizedX = -1;
    int maximizedY = -1;
    int normalLeft = 72;
    int normalTop = 77;
    int normalRight = 808;
    int normalBottom = 490;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

/// The values of the configuration file Conf.Vlx. Texts are held as the file holds them: a
/// suffix read from the file keeps all five columns, blanks included.
struct Configuration {
    int stamp = kDataFileStamp;
    int jpegQuality = 95;               ///< 1 to 100
    double printingResolution = 300.0;  ///< dots per inch
    std::string saveSuffix = "_Opt ";   ///< appended to the suggested Save As name
    std::string suffix3x5 = "_3x5 ";
    std::string suffix4x6 = "_4x6 ";
    std::string customPrintSuffix = "_Cust";
    int matchPrinterResolution = 0;  ///< as stored: 1 is on, anything else off
    int customPrintWidth = 9;        ///< inches (the first number of the custom print size)
    int customPrintHeight = 12;      ///< inches (the second number)
    WindowPlacement placement;

    friend bool operator==(const Configuration&, const Configuration&) = default;
};

/// The values computed from record 1 whenever the main window reads it.
struct DerivedSettings {
    double dotSizeMicrometres = 0.0;  ///< 25400 / printing resolution
    bool matchPrinterResolution = false;
};

DerivedSettings deriveSettings(const Configuration& configuration);

/// The file text: record 1 (52 columns) and the placement line, each ended by a line feed.
std::string formatConfiguration(const Configuration& configuration);

/// Reads record 1 and the eleven placement integers (separated by any blanks and line breaks).
/// Nothing when the text is damaged; the stamp is read, not checked.
std::optional<Configuration> parseConfiguration(std::string_view text);

/// Reads the configuration file, with values out of their range replaced by their defaults
/// for this run (configurationInRange; the file stays as it is); nothing when it is missing,
/// unreadable or damaged.
std::optional<Configuration> readConfigurationFile(const std::filesystem::path& file);

/// Replaces the configuration file as a whole, safely (see replaceFileContents).
FileOutcome writeConfigurationFile(const std::filesystem::path& file,
                                   const Configuration& configuration);

/// The start-up check: a file that is missing, empty, damaged or opens with another stamp
/// than 30304 is rewritten with the defaults; then the file's values are returned, each in
/// its range (the defaults when even the rewrite fails, so start-up never stops here). `outcome`, when given,
/// receives the result of the rewrite.
Configuration loadConfigurationAtStartUp(const std::filesystem::path& file,
                                         FileOutcome* outcome = nullptr);

}  // namespace orvantix::files
