/*
 * Keeps one constant table of the picture types the program knows: their library codes, extensions
 * and file-dialog entries. Lookups by type code, the test of file names and the Open dialog's list
 * all walk this table, so a row added to it appears in each of them. Extensions are stored lower
 * case and compared with lower-cased input, which makes every test ignore letter case, while the
 * dialog globs are written upper case.
 */
#include "files/picture_types.h"

#include <orvantix/ifl.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace orvantix::files {
namespace {

// Each extension list is its own static array, so that a PictureType's span points into storage
// that lasts as long as the program.
constexpr std::string_view kBmp[] = {"bmp"};
constexpr std::string_view kEmf[] = {"emf"};
constexpr std::string_view kGif[] = {"gif"};
// Order matters: extensionForType falls back to the first extension, so JPEG data under an unknown
// name gets "jpg".
constexpr std::string_view kJpeg[] = {"jpg", "jpeg"};
constexpr std::string_view kPbm[] = {"pbm"};
constexpr std::string_view kPcd[] = {"pcd"};
constexpr std::string_view kPcx[] = {"pcx"};
constexpr std::string_view kPgm[] = {"pgm"};
constexpr std::string_view kPng[] = {"png"};
constexpr std::string_view kPpm[] = {"ppm"};
constexpr std::string_view kPsd[] = {"psd"};
constexpr std::string_view kTga[] = {"tga"};
constexpr std::string_view kTiff[] = {"tif", "tiff"};
constexpr std::string_view kWbmp[] = {"wbmp"};
constexpr std::string_view kWmf[] = {"wmf"};

// The entry texts are the program's own. The patterns of the entries the user reads stay as
// they always were except that JPEG's Open entry also matches .jpeg files.
constexpr std::array<PictureType, 15> kPictureTypes = {{
    {IFL_TYPE_BMP, kBmp, {"Bitmap Image (*.BMP)", "*.BMP; "},
     FilterEntry{"BMP Files (*.BMP)", "*.BMP;"}},
    {IFL_TYPE_EMF, kEmf, {"Microsoft Enhanced Metafile (*.EMF)", "*.EMF; "},
     FilterEntry{"EMF Files (*.EMF)", "*.EMF;"}},
    {IFL_TYPE_GIF, kGif, {"Graphical Interchange Format (*.GIF)", "*.GIF; "},
     FilterEntry{"GIF Files (*.GIF)", "*.GIF;"}},
    {IFL_TYPE_JPEG, kJpeg, {"JPEG Image (*.JPG)", "*.JPG;*.JPEG; "},
     FilterEntry{"JPG Files (*.JPG)", "*.JPG;"}, "*.JPF;"},
    {IFL_TYPE_PBM, kPbm, {"Portable Bitmap Image (*.PBM)", "*.PBM; "},
     FilterEntry{"PBM Files (*.PBM)", "*.PBM;"}},
    {IFL_TYPE_PCD, kPcd, {"Kodak Photo-CD File (*.PCD)", "*.PCD; "}, std::nullopt},
    {IFL_TYPE_PCX, kPcx, {"Paintbrush Bitmap Image (*.PCX)", "*.PCX; "},
     FilterEntry{"Paintbrush Bitmap Image (*.PCX)", "*.PCX;"}},
    {IFL_TYPE_PGM, kPgm, {"Portable Gray Map Image (*.PGM)", "*.PGM; "},
     FilterEntry{"PGM Files (*.PGM)", "*.PGM;"}},
    {IFL_TYPE_PNG, kPng, {"Portable Network Graphic (*.PNG)", "*.PNG; "},
     FilterEntry{"PNG Files (*.PNG)", "*.PNG;"}},
    {IFL_TYPE_PPM, kPpm, {"Portable Pixmap Image (*.PPM)", "*.PPM; "},
     FilterEntry{"PPM Files (*.PPM)", "*.PPM;"}},
    {IFL_TYPE_PSD, kPsd, {"Photoshop Image (*.PSD)", "*.PSD; "},
     FilterEntry{"Photoshop Files (*.PSD)", "*.PSD;"}},
    {IFL_TYPE_TGA, kTga, {"Targa Files (*.TGA)", "*.TGA; "},
     FilterEntry{"Targa Files (*.TGA)", "*.TGA;"}},
    {IFL_TYPE_TIFF, kTiff, {"Tagged Image File (*.TIF)", "*.TIFF;*.TIF;"},
     FilterEntry{"TIFF Files (*.TIF)", "*.TIF;*.TIFF;"}},
    {IFL_TYPE_WBMP, kWbmp, {"Wireless Bitmap (*.WBMP)", "*.WBMP;"},
     FilterEntry{"Wireless Bitmaps (*.WBMP)", "*.WBMP;"}},
    {IFL_TYPE_WMF, kWmf, {"Windows Metafile (*.WMF)", "*.WMF; "},
     FilterEntry{"Windows Metafiles (*.WMF)", "*.WMF;"}},
}};

constexpr std::string_view kAllFormatsDescription = "All available formats (*.*)";

// Each char goes through unsigned char, since std::tolower must not be given negative values.
std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Stops at the first extension for which `visit` is true.
template <typename Visit>
bool anyExtension(Visit visit) {
    for (const PictureType& type : kPictureTypes)
        for (const std::string_view extension : type.extensions)
            if (visit(extension)) return true;
    return false;
}

}  // namespace

std::span<const PictureType> pictureTypes() { return kPictureTypes; }

// A linear search returning the first row with the code.
const PictureType* pictureTypeOf(int fileType) {
    for (const PictureType& type : kPictureTypes)
        if (type.fileType == fileType) return &type;
    return nullptr;
}

bool hasPictureExtension(std::string_view fileName) {
    // Lowered once, because the table's extensions are lower case.
    const std::string lower = lowerCase(fileName);
    return anyExtension([&](std::string_view extension) {
        // Every dot is tried, not only the last, so "x.jpg.bak" matches at its first dot. The test
        // is a prefix test, so "a.tiff" already matches at "tif".
        for (std::size_t dot = lower.find('.'); dot != std::string::npos;
             dot = lower.find('.', dot + 1))
            if (std::string_view(lower).substr(dot + 1).starts_with(extension)) return true;
        return false;
    });
}

std::string extensionForType(std::string_view current, int fileType) {
    const PictureType* type = pictureTypeOf(fileType);
    // An unknown type returns `current` as given, not lowered.
    if (type == nullptr || type->extensions.empty()) return std::string(current);
    const std::string lower = lowerCase(current);
    // E.g. "TIFF" for a TIFF type gives "tiff", since it is one of the type's extensions; "bak"
    // for JPEG gives "jpg".
    for (const std::string_view extension : type->extensions)
        if (extension == lower) return lower;
    return std::string(type->extensions.front());
}

std::string extensionGlob(std::string_view extension) {
    // E.g. "tiff" gives "*.TIFF".
    std::string glob = "*.";
    glob += extension;
    std::transform(glob.begin(), glob.end(), glob.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return glob;
}

std::vector<OwnedFilterEntry> openFilterEntries() {
    OwnedFilterEntry all{std::string(kAllFormatsDescription), {}};
    for (const PictureType& type : kPictureTypes) {
        // Extra globs come before the type's own: JPEG adds "*.JPF;*.JPG;*.JPEG;". Unlike the
        // per-type patterns, these parts carry no blanks.
        all.pattern += type.extraAllFormatsGlobs;
        for (const std::string_view extension : type.extensions)
            all.pattern += extensionGlob(extension) + ";";
    }
    // The all-formats entry comes first, then one Open entry per type in table order. Save entries
    // are not used here.
    std::vector<OwnedFilterEntry> entries{all};
    for (const PictureType& type : kPictureTypes)
        entries.push_back({std::string(type.openEntry.description),
                           std::string(type.openEntry.pattern)});
    return entries;
}

}  // namespace orvantix::files
