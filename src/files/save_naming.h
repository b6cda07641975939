#pragma once

#include <string>
#include <string_view>

namespace orvantix::files {

/// The Save dialog's suggested name: the current path cut before the first '.' of its file
/// name (the text after the last '/'; the whole path when the name has no '.'), followed by
/// the save suffix without its surrounding blanks. "/photos/beach.jpg" with "_Opt " gives
/// "/photos/beach_Opt"; a dot in a folder name is kept.
std::string suggestedSaveName(std::string_view currentPath, std::string_view saveSuffix);

/// The main window caption for a file title: " Orvantix:   " and the title without its
/// surrounding blanks, cut to 100 characters, then one blank.
std::string captionForTitle(std::string_view title);

/// What a completed save makes of the current picture's name.
struct SavedName {
    std::string path;     ///< the file actually written
    std::string title;    ///< its file name, shown in the caption and status bar
    int fileType = 0;     ///< the type code of the chosen filter
    std::string caption;  ///< the new main window caption
};

/// Applies the chosen filter to the path the Save dialog returned: the file name is cut
/// before its first '.' and gets the entry's lower-case extension, whatever the user typed
/// ("holiday.final.PNG" with the JPG entry gives "holiday.jpg"). Anything from a NUL on is
/// dropped. `filterIndex` must be 1 to 14 (throws std::out_of_range otherwise).
SavedName savedNameFor(std::string_view returnedPath, int filterIndex);

/// The file-name part of a path: the text after its last '/' (all of it when there is none).
std::string_view fileNamePart(std::string_view path);

/// The path cut before the first '.' of its file-name part.
std::string_view withoutExtensions(std::string_view path);

}  // namespace orvantix::files
