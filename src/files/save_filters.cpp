#include "files/save_filters.h"

#include "files/text_fields.h"

#include <array>

namespace orvantix::files {
namespace {

// The description of entry 13 says "Windows Metafiles", as the program always has.
constexpr std::array<SaveFilter, 14> kSaveFilters = {{
    {1, "BMP Files (*.BMP)", "*.BMP;", 1, ".bmp", "*.BMP"},
    {2, "EMF Files (*.EMF)", "*.EMF;", 8, ".emf", "*.EMF"},
    {3, "GIF Files (*.GIF)", "*.GIF;", 2, ".gif", "*.GIF"},
    {4, "JPG Files (*.JPG)", "*.JPG;", 3, ".jpg", "*.JPG"},
    {5, "PBM Files (*.PBM)", "*.PBM;", 20, ".pbm", "*.PBM"},
    {6, "Paintbrush Bitmap Image (*.PCX)", "*.PCX;", 5, ".pcx", "*.PCX"},
    {7, "PGM Files (*.PGM)", "*.PGM;", 21, ".pgm", "*.PGM"},
    {8, "PNG Files (*.PNG)", "*.PNG;", 4, ".png", "*.PNG"},
    {9, "PPM Files (*.PPM)", "*.PPM;", 22, ".ppm", "*.PPM"},
    {10, "Photoshop Files (*.PSD)", "*.PSD;", 10, ".psd", "*.PSD"},
    {11, "Targa Files (*.TGA)", "*.TGA;", 14, ".tga", "*.TGA"},
    {12, "TIFF Files (*.TIF)", "*.TIF;*.TIFF;", 6, ".tif", "*.TIF"},
    {13, "Windows Metafiles (*.WBMP)", "*.WBMP;", 13, ".wbmp", "*.WBMP"},
    {14, "Windows Metafiles (*.WMF)", "*.WMF;", 7, ".wmf", "*.WMF"},
}};

}  // namespace

std::span<const SaveFilter> saveFilters() { return kSaveFilters; }

const SaveFilter* saveFilterByIndex(int index) {
    if (index < 1 || index > static_cast<int>(kSaveFilters.size())) return nullptr;
    return &kSaveFilters[static_cast<std::size_t>(index - 1)];
}

const SaveFilter* saveFilterByFileType(int fileType) {
    for (const SaveFilter& filter : kSaveFilters)
        if (filter.fileType == fileType) return &filter;
    return nullptr;
}

const SaveFilter* saveFilterByConvertPattern(const std::string& pattern) {
    const std::string wanted = withoutSurroundingBlanks(pattern);
    for (const SaveFilter& filter : kSaveFilters)
        if (wanted == filter.convertPattern) return &filter;
    return nullptr;
}

bool hasWriter(int fileType) { return saveFilterByFileType(fileType) != nullptr; }

std::string saveFilterText() {
    std::string text;
    for (const SaveFilter& filter : kSaveFilters) {
        text += filter.description;
        text += '\0';
        text += filter.pattern;
        text += '\0';
    }
    text += '\0';
    return text;
}

int preselectedFilterIndex(int currentFileType, int lastIndex) {
    const SaveFilter* filter = saveFilterByFileType(currentFileType);
    return filter != nullptr ? filter->index : lastIndex;
}

}  // namespace orvantix::files
