/*
 * Orders a folder's entries naturally and keeps its picture names, 1-based, with the open
 * picture's position for Previous and Next. folderEntries sorts with comesBeforeNaturally. The
 * FolderList constructor keeps only picture names, finds the current index from the title and
 * counts the names that sort before the title. With that count, stepStart can begin at the title's
 * gap when the title is not listed.
 */
#include "shell/folder_list.h"

#include "files/picture_types.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace orvantix::shell {

namespace {

constexpr std::size_t kNameLength = 256;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lowered(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

/// Compares the names letter case aside, digit runs by their value: negative, 0 or positive.
/// `leadingZeros` receives the first difference in the number of leading zeros of equal numbers.
int compareNaturally(std::string_view a, std::string_view b, int& leadingZeros) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const std::size_t startA = i;
            const std::size_t startB = j;
            while (i < a.size() && a[i] == '0') ++i;
            while (j < b.size() && b[j] == '0') ++j;
            const std::size_t digitsA = i;
            const std::size_t digitsB = j;
            while (i < a.size() && isDigit(a[i])) ++i;
            while (j < b.size() && isDigit(b[j])) ++j;
            // Without leading zeros, the longer run is the larger number; equal lengths compare
            // digit by digit. Runs of any length work: nothing is converted to an integer.
            if (i - digitsA != j - digitsB) return i - digitsA < j - digitsB ? -1 : 1;
            if (const int order = a.substr(digitsA, i - digitsA).compare(b.substr(digitsB, j - digitsB)))
                return order < 0 ? -1 : 1;
            // Only the first pair of equal numbers that differ in zeros counts: "a01" against "a1"
            // sets 1 here, so "a01" comes after "a1".
            if (leadingZeros == 0 && digitsA - startA != digitsB - startB)
                leadingZeros = digitsA - startA < digitsB - startB ? -1 : 1;
            continue;
        }
        // Other characters compare lowered and by unsigned byte value, a digit against a letter
        // included.
        const char ca = lowered(a[i]);
        const char cb = lowered(b[j]);
        if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb) ? -1 : 1;
        ++i;
        ++j;
    }
    // The name that runs out first is the smaller: "img" comes before "img1".
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace

bool comesBeforeNaturally(std::string_view a, std::string_view b) {
    int leadingZeros = 0;
    if (const int order = compareNaturally(a, b, leadingZeros)) return order < 0;
    if (leadingZeros != 0) return leadingZeros < 0;
    // Names that are equal with letter case and zeros aside fall back to byte order: "A.jpg" comes
    // before "a.jpg".
    return a < b;
}

std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // The error-code forms never throw; the loop stops at the first error and keeps the names read
    // before it.
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end(), comesBeforeNaturally);
    return names;
}

FolderList::FolderList(std::filesystem::path folder, const std::vector<std::string>& entries,
                       const std::string& title)
    : m_folder(std::move(folder)) {
    for (const std::string& entry : entries) {
        // The name is cut before the extension test, so an extension past the 256th character is
        // not seen.
        const std::string name = entry.substr(0, kNameLength);
        if (files::hasPictureExtension(name)) m_names.push_back(name);
    }
    m_current = indexOfTitle(m_names, title);
    // Counted against the title as passed, for stepStart when the title is not listed.
    m_namesBefore = static_cast<int>(std::count_if(m_names.begin(), m_names.end(), [&title](const std::string& name) {
        return comesBeforeNaturally(name, title);
    }));
}

// Example: names a, b, d and title "c" give current 0 and 2 names before; forward starts at 2 so
// nextIndex gives 3 (d), back starts at 3 so previousIndex gives 2 (b).
int FolderList::stepStart(bool forward) const {
    if (m_current > 0) return m_current;
    return forward ? m_namesBefore : m_namesBefore + 1;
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
    // at() throws std::out_of_range for an index outside 1 to count.
    return m_folder / m_names.at(static_cast<std::size_t>(index - 1));
}

int indexOfTitle(const std::vector<std::string>& names, const std::string& title) {
    const auto end = title.find_last_not_of(' ');
    if (end == std::string::npos) return 0;
    const std::string prefix = title.substr(0, end + 1);
    // The name itself, when listed: "a.jpg" open is not the "a.jpg.bak" beside it.
    if (const auto exact = std::find(names.begin(), names.end(), prefix); exact != names.end())
        return static_cast<int>(exact - names.begin()) + 1;
    // With no exact name, the last name beginning with the trimmed title wins, so "a" among
    // "a.jpg" and "a2.jpg" gives 2.
    int found = 0;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].compare(0, prefix.size(), prefix) == 0) found = static_cast<int>(i) + 1;
    return found;
}

}  // namespace orvantix::shell
