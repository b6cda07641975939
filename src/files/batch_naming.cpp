#include "files/batch_naming.h"

#include "files/picture_types.h"
#include "files/save_filters.h"
#include "files/text_fields.h"

#include <orvantix/ifl.h>

namespace orvantix::files {
namespace {

constexpr int kPhotoCdType = 16;

bool isOn(int value) { return value == 1; }

// "a.b.jpg" with "_Small" becomes "a_Small.jpg": cut at the first '.', the suffix, the last part.
std::string withSuffix(const std::string& name, std::string_view suffix) {
    const std::size_t lastDot = name.rfind('.');
    const std::string lastPart = lastDot == std::string::npos ? "" : name.substr(lastDot);
    return name.substr(0, name.find('.')) + batchText(suffix) + lastPart;
}

// The last part of the name becomes the extension of the type written, so a copy's name always
// says what it holds ("x.jpg.bak" holding JPEG data gives "x.jpg.jpg", "x.JPG" "x.jpg").
std::string withExtensionOfType(const std::string& name, int fileType) {
    const std::size_t dot = name.rfind('.');
    const std::string_view current = dot == std::string::npos ? "" : std::string_view(name).substr(dot + 1);
    return name.substr(0, dot) + "." + extensionForType(current, fileType);
}

// "x.bmp" with "*.JPG" becomes "x.jpg": cut at the first '.' and given the entry's extension.
std::string withConvertedExtension(const std::string& name, const SaveFilter& filter) {
    return name.substr(0, name.find('.')) + filter.extension;
}

}  // namespace

std::string batchText(std::string_view stored) {
    return withoutSurroundingBlanks(stored.substr(0, stored.find('\0')));
}

bool isSubfolderName(std::string_view stored) {
    const std::string name = batchText(stored);
    return name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool hasSupportedExtension(std::string_view fileName) { return hasPictureExtension(fileName); }

BatchOutput batchOutputFor(const std::filesystem::path& input, int fileType,
                           const BatchValues& values) {
    BatchOutput output;
    output.fileType = fileType;
    std::filesystem::path folder = input.parent_path();
    std::string name = input.filename().string();
    if (!isOn(values.overwrite)) {
        if (isOn(values.usePrefix)) name = batchText(values.prefix) + name;
        if (isOn(values.useSuffix)) {
            name = withSuffix(name, values.suffix);
            // Photo CD has no writer: a renamed copy is written as JPEG.
            if (output.fileType == kPhotoCdType) output.fileType = IFL_TYPE_JPEG;
        }
        if (isOn(values.createSubfolder)) {
            folder /= batchText(values.subfolderName);
            output.subfolder = folder;
        }
        name = withExtensionOfType(name, output.fileType);
    }
    if (values.destinationType == 1) {
        if (const SaveFilter* filter = saveFilterByConvertPattern(values.convertToPattern)) {
            output.fileType = filter->fileType;
            name = withConvertedExtension(name, *filter);
        }
    }
    output.path = folder / name;
    return output;
}

}  // namespace orvantix::files
