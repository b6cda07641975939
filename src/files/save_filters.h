#pragma once

#include <span>
#include <string>

namespace orvantix::files {

/// One entry of the Save dialog's filter list and of the batch dialog's "Convert all files to"
/// list (the two lists share order and types). Derived from the picture-type table: the types
/// that have a Save entry, in its order.
struct SaveFilter {
    int index;                   ///< 1-based filter index of the Save dialog
    std::string description;     ///< "JPG Files (*.JPG)"
    std::string pattern;         ///< "*.JPG;" (the Save dialog's pattern)
    int fileType;                ///< the library's type code the entry writes
    std::string extension;       ///< ".jpg": the extension the saved file always gets
    std::string convertPattern;  ///< "*.JPG": the entry of the batch convert-to list
};

/// The fourteen entries, in the order of the Save dialog (index 1 first).
std::span<const SaveFilter> saveFilters();

/// The entry of a 1-based filter index; nothing outside 1 to 14.
const SaveFilter* saveFilterByIndex(int index);

/// The entry that writes `fileType`; nothing for a type without a writer.
const SaveFilter* saveFilterByFileType(int fileType);

/// The entry whose convert-to pattern equals `pattern` without its surrounding blanks.
const SaveFilter* saveFilterByConvertPattern(const std::string& pattern);

/// True for the types that have a writer: 1 to 8, 10, 13, 14, 20, 21 and 22.
bool hasWriter(int fileType);

/// The filter index to pre-select: the entry of the current type, or `lastIndex` (the one the
/// last Open or Save dialog left) when the type has no entry.
int preselectedFilterIndex(int currentFileType, int lastIndex);

}  // namespace orvantix::files
