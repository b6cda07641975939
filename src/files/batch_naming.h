#pragma once

#include "files/dialog_values.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvantix::files {

/// True when the file name contains, anywhere and in any mix of upper and lower case, the
/// extension of a picture type (hasPictureExtension): the batch accepts the names that Previous
/// and Next step through.
bool hasSupportedExtension(std::string_view fileName);

/// Whether the stored subfolder name (as batchText reads it) names one folder inside the
/// pictures' own folder. "..", "." and a name with a '/' would put the copies elsewhere (the
/// parent folder, where same-named files would be replaced without the overwrite switch).
bool isSubfolderName(std::string_view stored);
/// Why a subfolder name that isSubfolderName refuses is not used.
inline constexpr const char* kSubfolderOutsideText =
    "The subfolder name must name a folder inside the pictures' folder: it cannot be \".\" or "
    "\"..\" or hold a \"/\".";

/// Where the batch writes one input file, and as what.
struct BatchOutput {
    std::filesystem::path path;
    int fileType = 0;
    /// The subfolder the output goes to, to be created first; empty without one.
    std::filesystem::path subfolder;
};

/// The output of `input` (whose content has the library type `fileType`) by the batch values:
/// - overwrite: the input path itself; prefix, suffix and subfolder do not apply;
/// - prefix: the prefix (up to a NUL, without surrounding blanks) before the name;
/// - suffix: the name up to its first '.', the suffix, and the name's last part; Photo CD (type
///   16, which has no writer) is written as JPEG (type 3);
/// - subfolder: the input folder plus the subfolder name;
/// - with any of these three the last part of the name becomes the extension of the type written,
///   in lower case as Save As writes it (extensionForType: "x.JPG" gives "x.jpg", "x.jpeg" keeps
///   "jpeg", "x.jpg.bak" holding JPEG data gives "x.jpg.jpg");
/// - "Convert all files to" (destination type 1): the type of the list entry the pattern names,
///   and the name cut at its first '.' and given that type's lower-case extension ("x.bmp" with
///   "*.JPG" gives "x.jpg"). A pattern that names no entry changes nothing.
BatchOutput batchOutputFor(const std::filesystem::path& input, int fileType,
                           const BatchValues& values);

/// A stored text as the batch uses it: up to a NUL, without surrounding blanks.
std::string batchText(std::string_view stored);

}  // namespace orvantix::files
