#pragma once

#include "files/data_folder.h"
#include "files/file_outcome.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvantix::files {

/// Record 1: the Resize dialog.
struct ResizeDialogValues {
    int method = 2;           ///< 1 Fast, 2 Better Quality
    int sizeMode = 0;         ///< 0 exact size, 1 fit to rectangle, 2 percent
    int rectangleChoice = 3;  ///< 1 = 1200 x 900, 2 = 800 x 600, 3 = 400 x 300, 4 = custom
    int customWidth = 600;
    int customHeight = 400;
    int percent = 100;

    friend bool operator==(const ResizeDialogValues&, const ResizeDialogValues&) = default;
};

/// Records 2, 4 and 5: the Batch Processing dialog, read by the batch engine. Texts are held as
/// the file holds them (all columns of the field); users ignore their surrounding blanks.
struct BatchValues {
    int method = 2;           ///< 1 Fast, 2 Better Quality
    int sizeMode = 1;         ///< 1 fit to rectangle, 2 percent
    int rectangleChoice = 3;  ///< as ResizeDialogValues::rectangleChoice
    int customWidth = 600;
    int customHeight = 400;
    int percent = 100;
    int destinationType = 0;  ///< 0 keep the input type, 1 convert
    std::string convertToPattern = "*.JPG";
    int overwrite = 0;  ///< switches: 1 on, 0 off
    int createSubfolder = 1;
    int usePrefix = 0;
    int useSuffix = 0;
    std::string prefix = "SmallCopy_";
    std::string suffix = "_Small";
    std::string subfolderName = "Small Copy";

    friend bool operator==(const BatchValues&, const BatchValues&) = default;
};

/// Record 3: the Manual Balance dialog's switches (1 on, 0 off).
struct ManualBalanceSwitches {
    int blackAndWhite = 1;
    int red = 0;
    int green = 0;
    int blue = 0;
    int showAll = 0;

    friend bool operator==(const ManualBalanceSwitches&, const ManualBalanceSwitches&) = default;
};

/// The values of the dialog values file Rmv.Vlx.
struct DialogValues {
    int stamp = kDataFileStamp;
    ResizeDialogValues resize;
    BatchValues batch;
    ManualBalanceSwitches balance;

    friend bool operator==(const DialogValues&, const DialogValues&) = default;
};

/// The five records from `values`; texts shorter than their field are padded on the right,
/// as the program's own fixed-length values are.
std::string formatDialogValues(const DialogValues& values);

/// The five records with records 2, 4 and 5 written from the batch defaults themselves, whose
/// texts shorter than their field stand right-aligned ("*.JPG" after 25 blanks, "_Small"
/// after 4, "Small Copy" after 245), and records 1 and 3 from `values`. This is what start-up
/// and the batch dialog's "Set to Default" write.
std::string formatDialogValuesWithDefaultBatch(const DialogValues& values);

/// Reads the five records; short records read as padded with blanks. Nothing when a record
/// is missing or damaged. The stamp is read, not checked.
std::optional<DialogValues> parseDialogValues(std::string_view text);

/// Reads the dialog values file, with values out of their range replaced by their defaults
/// for this run (dialogValuesInRange; the file stays as it is); nothing when it is missing,
/// empty, unreadable or damaged.
std::optional<DialogValues> readDialogValuesFile(const std::filesystem::path& file);

/// Replaces the dialog values file as a whole, safely, from `values`.
FileOutcome writeDialogValuesFile(const std::filesystem::path& file, const DialogValues& values);

/// Replaces the dialog values file, safely, with formatDialogValuesWithDefaultBatch(values).
FileOutcome writeDialogValuesFileWithDefaultBatch(const std::filesystem::path& file,
                                                  const DialogValues& values);

/// The start-up check: a file that is missing, empty, damaged or opens with another stamp than
/// 30304 is rewritten with the default records; then the values as the file holds them are
/// returned, each in its range (so the default suffix reads back with its 4 leading blanks). Falls back to those
/// values even when the rewrite fails; `outcome`, when given, receives its result.
DialogValues loadDialogValuesAtStartUp(const std::filesystem::path& file,
                                       FileOutcome* outcome = nullptr);

}  // namespace orvantix::files
