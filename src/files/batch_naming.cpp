#include "files/batch_naming.h"

#include "files/save_filters.h"
#include "files/text_fields.h"

#include <orvantix/ifl.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace orvantix::files {
namespace {

constexpr std::array<std::string_view, 16> kSupportedExtensions = {
    ".jpg", ".emf", ".gif", ".pbm", ".pcd", ".pcx", ".pgm", ".png",
    ".ppm", ".psd", ".tga", ".tif", ".tiff", ".wbmp", ".wmf", ".bmp"};

constexpr int kPhotoCdType = 16;
constexpr std::size_t kSuffixExtensionLength = 3;

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool isOn(int value) { return value == 1; }

std::string withSuffix(const std::string& name, std::string_view suffix, int& fileType) {
    std::string extension;
    if (name.find('.', 1) != std::string::npos) {
        extension = withoutSurroundingBlanks(
            std::string_view(name).substr(name.rfind('.') + 1, kSuffixExtensionLength));
        if (lowerCase(extension) == "wbm") extension = "wbmp";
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

bool hasSupportedExtension(std::string_view fileName) {
    const std::string lower = lowerCase(fileName);
    return std::any_of(kSupportedExtensions.begin(), kSupportedExtensions.end(),
                       [&](std::string_view extension) {
                           return lower.find(extension) != std::string::npos;
                       });
}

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
