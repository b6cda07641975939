/*
 * Builds the Save filter list once from the picture-type table and answers lookups on it by
 * 1-based index, by type code or by convert-to pattern. hasWriter and the pre-selected index are
 * both lookups by type.
 */
#include "files/save_filters.h"

#include "files/picture_types.h"
#include "files/text_fields.h"

#include <vector>

namespace orvantix::files {
namespace {

// An index is the entry's position among types with a save entry, so skipped types leave no gaps:
// the third such type gets index 3 whatever its place in the table. The extension is the type's
// first one with a dot added, e.g. "jpg" becomes ".jpg".
std::vector<SaveFilter> derivedSaveFilters() {
    std::vector<SaveFilter> filters;
    for (const PictureType& type : pictureTypes()) {
        if (!type.saveEntry) continue;
        const std::string_view written = type.extensions.front();
        filters.push_back({static_cast<int>(filters.size()) + 1,
                           std::string(type.saveEntry->description),
                           std::string(type.saveEntry->pattern), type.fileType,
                           std::string(".").append(written), extensionGlob(written)});
    }
    return filters;
}

const std::vector<SaveFilter>& allSaveFilters() {
    // A function-local static is built on the first call, once even with several threads, and
    // lives until the program ends, so the pointers handed out stay valid.
    static const std::vector<SaveFilter> filters = derivedSaveFilters();
    return filters;
}

}  // namespace

std::span<const SaveFilter> saveFilters() { return allSaveFilters(); }

const SaveFilter* saveFilterByIndex(int index) {
    const std::vector<SaveFilter>& filters = allSaveFilters();
    // Index 0, or one past the last entry, gives nullptr; index 1 maps to element 0.
    if (index < 1 || index > static_cast<int>(filters.size())) return nullptr;
    return &filters[static_cast<std::size_t>(index - 1)];
}

const SaveFilter* saveFilterByFileType(int fileType) {
    // When two entries share a type, the first one wins.
    for (const SaveFilter& filter : allSaveFilters())
        if (filter.fileType == fileType) return &filter;
    return nullptr;
}

const SaveFilter* saveFilterByConvertPattern(const std::string& pattern) {
    const std::string wanted = withoutSurroundingBlanks(pattern);
    for (const SaveFilter& filter : allSaveFilters())
        if (wanted == filter.convertPattern) return &filter;
    return nullptr;
}

bool hasWriter(int fileType) { return saveFilterByFileType(fileType) != nullptr; }

int preselectedFilterIndex(int currentFileType, int lastIndex) {
    const SaveFilter* filter = saveFilterByFileType(currentFileType);
    return filter != nullptr ? filter->index : lastIndex;
}

}  // namespace orvantix::files
