#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvantix::shell {

/// The entry names of `folder` in the order Previous and Next walk them: case-insensitive name
/// order, ties broken by the exact bytes so the order is stable. Sub-folders are entries too.
/// An unreadable folder gives an empty list.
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
};

/// The position of the last name that begins with `title` (trailing blanks ignored, letter
/// case significant), 1-based; 0 when none does.
int indexOfTitle(const std::vector<std::string>& names, const std::string& title);

}  // namespace orvantix::shell
