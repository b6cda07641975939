#include "files/batch_naming.h"

#include "files/picture_types.h"
#include "files/save_filters.h"
#include "files/text_fields.h"

#include <orvantix/ifl.h>

namespace orvantix::files {
namespace {

constexpr int kPhotoCdType = 16;
constexpr std::size_t kSuffixExtensionLength = 3;

bool isOn(int value) { return value == 1; }

std::string withSuffix(const std::string& name, std::string_view suffix, int& fileType) {
    std::string extension;
    if (name.find('.', 1) != std::string::npos) {
        extension = withoutSurroundingBlanks(
            std::string_view(name).substr(name.rfind('.') + 1, kSuffixExtensionLength));
        // Three letters cut "wbmp" and "jpeg" short: those get their whole extension back.
        if (extension.size() == kSuffixExtensionLength) {
            if (const std::optional<std::string> whole = completedExtension(extension))
                extension = *whole;
        }
    }
    if (fileType == kPhotoCdType) {
        extension = "jpg";
        fileType = IFL_TYPE_JPEG;
    }
    return name.substr(0, name.find('.')) + batchText(suffix) + "." + extension;
}

// "x.bmp" with "*.JPG" becomes "x.JPG": cut after the first '.' and add the pattern's text.
std::string withConvertedExtension(const std::string& name, const SaveFilter& filter) {
    const std::string_view pattern = filter.convertPattern;
    const std::string_view extension = pattern.substr(pattern.find('.') + 1);
    const std::size_t dot = name.find('.');
    const std::string stem = dot == std::string::npos ? name + "." : name.substr(0, dot + 1);
    return stem + std::string(extension);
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
        if (isOn(values.useSuffix)) name = withSuffix(name, values.suffix, output.fileType);
        if (isOn(values.createSubfolder)) {
            folder /= batchText(values.subfolderName);
            output.subfolder = folder;
        }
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
