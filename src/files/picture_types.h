#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvantix::files {

/// One entry of a file dialog's type list: the text the user reads, and the globs it matches,
/// separated by ';' (blanks around them are not part of the globs).
struct FilterEntry {
    std::string_view description;
    std::string_view pattern;
};

/// One picture type the program reads, and writes when it has a Save entry. Every list of types
/// (the Open and Save dialogs' filters, the names Previous and Next step through, the names a
/// batch accepts, the batch's convert-to list) is derived from the table of these.
struct PictureType {
    /// The library's type code.
    int fileType;
    /// The extensions a file of this type is known by, lower case and without the dot; the
    /// first is the one Save As gives the files it writes.
    std::span<const std::string_view> extensions;
    /// Its entry in the Open dialog.
    FilterEntry openEntry;
    /// Its entry in the Save dialog; none for a type that cannot be written.
    std::optional<FilterEntry> saveEntry;
    /// Globs that "All available formats" lists before the type's extensions although nothing
    /// else knows them (JPEG's "*.JPF;", which that entry has always listed).
    std::string_view extraAllFormatsGlobs = {};
};

/// Every type, in the order of the Open dialog's entries after "All available formats".
std::span<const PictureType> pictureTypes();

/// The type of a library type code; null for a code the program does not know.
const PictureType* pictureTypeOf(int fileType);

/// True when `fileName` contains, anywhere and in any letter case, a dot followed by one of the
/// types' extensions: "x.JPG", "y.jpeg" and "x.jpg.bak" are picture names, "notes.txt" is not.
bool hasPictureExtension(std::string_view fileName);

/// The extension, lower case and without the dot, of a file of `fileType` written under a name
/// whose last part is `current`: `current` in lower case when it is one of the type's extensions
/// ("JPEG" gives "jpeg"), else the type's first, the one Save As gives ("x.jpg.bak" holding JPEG
/// data gives "jpg"); `current` as it is for a type the table does not know.
std::string extensionForType(std::string_view current, int fileType);

/// The glob of an extension as the dialogs and the batch's convert-to list write it, upper
/// case: "jpg" gives "*.JPG".
std::string extensionGlob(std::string_view extension);

/// An entry with owned texts, as the Open dialog's list is built.
struct OwnedFilterEntry {
    std::string description;
    std::string pattern;
};

/// The Open dialog's entries: "All available formats (*.*)" with every type's globs, then one
/// entry per type.
std::vector<OwnedFilterEntry> openFilterEntries();

}  // namespace orvantix::files
