#include "shell/folder_list.h"

#include "files/picture_types.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace orvantix::shell {

namespace {

constexpr std::size_t kNameLength = 256;

std::string lowered(const std::string& text) {
    std::string result = text;
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

}  // namespace

std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = lowered(a);
        const std::string lb = lowered(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

FolderList::FolderList(std::filesystem::path folder, const std::vector<std::string>& entries,
                       const std::string& title)
    : m_folder(std::move(folder)) {
    for (const std::string& entry : entries) {
        const std::string name = entry.substr(0, kNameLength);
        if (files::hasPictureExtension(name)) m_names.push_back(name);
    }
    m_current = indexOfTitle(m_names, title);
}

int FolderList::previousIndex(int index) const {
    const int previous = index - 1;
    return previous <= 0 ? count() : previous;
}

int FolderList::nextIndex(int index) const {
    const int next = index + 1;
    return next > count() ? 1 : next;
}

std::filesystem::path FolderList::pathAt(int index) const {
    return m_folder / m_names.at(static_cast<std::size_t>(index - 1));
}

int indexOfTitle(const std::vector<std::string>& names, const std::string& title) {
    const auto end = title.find_last_not_of(' ');
    if (end == std::string::npos) return 0;
    const std::string prefix = title.substr(0, end + 1);
    int found = 0;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].compare(0, prefix.size(), prefix) == 0) found = static_cast<int>(i) + 1;
    return found;
}

}  // namespace orvantix::shell
