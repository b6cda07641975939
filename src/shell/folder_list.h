#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvantix::shell {

/// True when `a` comes before `b` in the order file managers show names: letter case aside, and a
/// run of digits compared by its number ("img2" before "img10"; with equal numbers fewer leading
/// zeros first); names equal in that order are ordered by their bytes, so the order is total
/// and stable.
bool comesBeforeNaturally(std::string_view a, std::string_view b);

/// The entry names of `folder` in the order Previous and Next walk them (comesBeforeNaturally).
/// Sub-folders are entries too. An unreadable folder gives an empty list.
std::vector<std::string> folderEntries(const std::filesystem::path& folder);

/// The picture files of one folder, in enumeration order, and where the current one stands.
class FolderList {
public:
    FolderList() = default;
    /// Keeps the picture names of `entries` (each cut to 256 characters; a picture name has a
    /// picture type's extension anywhere, files::hasPictureExtension), in their order, and sets
    /// the current index from `title`.
    FolderList(std::filesystem::path folder, const std::vector<std::string>& entries,
               const std::string& title);

    const std::filesystem::path& folder() const { return m_folder; }
    const std::vector<std::string>& names() const { return m_names; }
    int count() const { return static_cast<int>(m_names.size()); }
    /// 1-based position of the current picture; 0 when it is not in the list.
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index) { m_current = index; }
    /// Where a step from the current picture starts: its index, or, when it is not in the list
    /// (deleted or renamed since), the gap where its name would stand, so that nextIndex gives the
    /// name after that gap and previousIndex the name before it.
    int stepStart(bool forward) const;

    /// The index before `index`, wrapping from 1 (or less) to the last.
    int previousIndex(int index) const;
    /// The index after `index`, wrapping from the last (or beyond) to 1.
    int nextIndex(int index) const;
    /// The full path of the name at 1-based `index`.
    std::filesystem::path pathAt(int index) const;

private:
    std::filesystem::path m_folder;
    std::vector<std::string> m_names;
    int m_current = 0;
    /// How many names come before the title the list was made with.
    int m_namesBefore = 0;
};

/// The position of `title` (trailing blanks ignored, letter case significant), 1-based: the name
/// equal to it, else the last name that begins with it; 0 when none does.
int indexOfTitle(const std::vector<std::string>& names, const std::string& title);

}  // namespace orvantix::shell
