/*
 * Derives saved paths, titles and window captions from paths with '/' separators. A stem is the
 * path cut at the first dot of its last component, and savedNameFor adds the chosen filter's
 * extension to that stem.
 */
#include "files/save_naming.h"

#include "files/save_filters.h"
#include "files/text_fields.h"

#include <stdexcept>

namespace orvantix::files {
namespace {

constexpr std::string_view kCaptionPrefix = " Orvantix:   ";
constexpr std::size_t kCaptionLength = 100;

// The dialog's returned text may carry a NUL followed by more bytes; only the text before the
// first NUL is used.
std::string_view beforeNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

std::string_view fileNamePart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Cuts at the first dot of the file name, not the last: "/p/x.y/photo.tar.gz" gives
// "/p/x.y/photo", and "/p/.hidden" gives "/p/".
std::string_view withoutExtensions(std::string_view path) {
    const std::size_t nameStart = path.size() - fileNamePart(path).size();
    const std::size_t dot = path.find('.', nameStart);
    return dot == std::string_view::npos ? path : path.substr(0, dot);
}

std::string suggestedSaveName(std::string_view currentPath, std::string_view saveSuffix) {
    return std::string(withoutExtensions(currentPath)) + withoutSurroundingBlanks(saveSuffix);
}

std::string captionForTitle(std::string_view title) {
    std::string caption = std::string(kCaptionPrefix) + withoutSurroundingBlanks(title);
    // Cut to 100 bytes and then given a trailing space, so a caption is at most 101 bytes.
    if (caption.size() > kCaptionLength) caption.resize(kCaptionLength);
    return caption + ' ';
}

SavedName savedNameFor(std::string_view returnedPath, int filterIndex) {
    const SaveFilter* filter = saveFilterByIndex(filterIndex);
    // An index outside the list throws instead of producing a name with no type.
    if (filter == nullptr) throw std::out_of_range("save filter index out of range");
    const std::string_view stem = withoutExtensions(beforeNul(returnedPath));
    SavedName saved;
    saved.path = std::string(stem) + filter->extension;
    saved.title = std::string(fileNamePart(stem)) + filter->extension;
    saved.fileType = filter->fileType;
    saved.caption = captionForTitle(saved.title);
    return saved;
}

}  // namespace orvantix::files
