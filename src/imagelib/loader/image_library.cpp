/*
 * Loads the shared image library with dlopen and fills an ImageLibrary table of function pointers
 * by looking up each exported name with dlsym. A fixed table pairs each symbol name with a
 * template-made setter for its member, so a new entry point needs both a member in the struct and
 * a row in that table. ImageLibraryLoader owns both the handle and the table: load unloads first
 * and then resolves the names in table order, and unload calls the library's exit routine before
 * closing it. The free functions choose the folder to load from, either beside the executable or
 * the installation's library folder reached from it.
 */
#include "imagelib/loader/image_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <type_traits>
#include <utility>

namespace orvantix {
namespace {

// One row of the lookup table: the exported symbol name and the setter that writes its address
// into the matching ImageLibrary member.
struct EntryPoint {
    const char* name;
    void (*store)(ImageLibrary&, void* address);
};

// One instantiation per member pointer, so a plain function pointer can stand for "store into this
// member" in the table.
template <auto Member>
void store(ImageLibrary& library, void* address) {
    using Pointer = std::remove_reference_t<decltype(library.*Member)>;
    // Pointer is the member's own function-pointer type from ifl.h, so each address gets the
    // signature declared for that symbol.
    library.*Member = reinterpret_cast<Pointer>(address);
}

// The lookup order: reading, writing, conversions, geometry, metadata, then the housekeeping
// calls.
const std::array kEntryPoints = {
    EntryPoint{"IFL_OpenFileSource", &store<&ImageLibrary::openFileSource>},
    EntryPoint{"IFL_GuessFileType", &store<&ImageLibrary::guessFileType>},
    EntryPoint{"IFL_Seek", &store<&ImageLibrary::seek>},
    EntryPoint{"IFL_ReadImage", &store<&ImageLibrary::readImage>},
    EntryPoint{"IFL_CloseSource", &store<&ImageLibrary::closeSource>},
    EntryPoint{"IFL_OpenFileDest", &store<&ImageLibrary::openFileDest>},
    EntryPoint{"IFL_CloseDest", &store<&ImageLibrary::closeDest>},
    EntryPoint{"IFL_WriteBMP", &store<&ImageLibrary::writeBmp>},
    EntryPoint{"IFL_WriteJPG", &store<&ImageLibrary::writeJpg>},
    EntryPoint{"IFL_WriteGIF", &store<&ImageLibrary::writeGif>},
    EntryPoint{"IFL_WritePNG", &store<&ImageLibrary::writePng>},
    EntryPoint{"IFL_WriteTIFF", &store<&ImageLibrary::writeTiff>},
    EntryPoint{"IFL_WritePSD", &store<&ImageLibrary::writePsd>},
    EntryPoint{"IFL_WritePCX", &store<&ImageLibrary::writePcx>},
    EntryPoint{"IFL_WriteTGA", &store<&ImageLibrary::writeTga>},
    EntryPoint{"IFL_WritePNM", &store<&ImageLibrary::writePnm>},
    EntryPoint{"IFL_WriteWBMP", &store<&ImageLibrary::writeWbmp>},
    EntryPoint{"IFL_WriteRGBToMetafile", &store<&ImageLibrary::writeRgbToMetafile>},
    EntryPoint{"IFL_QuantizeRGBTo8Bit", &store<&ImageLibrary::quantizeRgbTo8Bit>},
    EntryPoint{"IFL_ImageToGrayScale8Bit", &store<&ImageLibrary::imageToGrayScale8Bit>},
    EntryPoint{"IFL_GrayscaleTo1Bit", &store<&ImageLibrary::grayscaleTo1Bit>},
    EntryPoint{"IFL_VerticalFlipImage", &store<&ImageLibrary::verticalFlipImage>},
    EntryPoint{"IFL_RGBToDIB", &store<&ImageLibrary::rgbToDib>},
    EntryPoint{"IFL_ResizeImage", &store<&ImageLibrary::resizeImage>},
    EntryPoint{"IFL_CropImage", &store<&ImageLibrary::cropImage>},
    EntryPoint{"IFL_QuickRotateImageInPlace", &store<&ImageLibrary::quickRotateImageInPlace>},
    EntryPoint{"IFL_ReadMetadata", &store<&ImageLibrary::readMetadata>},
    EntryPoint{"IFL_GetMetadataParts", &store<&ImageLibrary::getMetadataParts>},
    EntryPoint{"IFL_GetColourProfile", &store<&ImageLibrary::getColourProfile>},
    EntryPoint{"IFL_GetMetadataText", &store<&ImageLibrary::getMetadataText>},
    EntryPoint{"IFL_WriteMetadata", &store<&ImageLibrary::writeMetadata>},
    EntryPoint{"IFL_FreeMetadata", &store<&ImageLibrary::freeMetadata>},
    EntryPoint{"IFL_GetLastError", &store<&ImageLibrary::getLastError>},
    EntryPoint{"IFL_SetMaxPixels", &store<&ImageLibrary::setMaxPixels>},
    EntryPoint{"IFL_FreeBuffer", &store<&ImageLibrary::freeBuffer>},
    EntryPoint{"IFL_Exit", &store<&ImageLibrary::exit>},
};

// Passed to onFailure as the caption for both the open failure and the lookup failures.
constexpr const char* kFailureCaption = "DLL";

}  // namespace

// When getLastError is unresolved there is no library to ask, so a fixed text stands in for its
// answer.
std::string ImageLibrary::lastErrorMessage() const {
    if (getLastError == nullptr) return "the image library is not loaded";
    // The buffer is zeroed, so the text stays terminated even if the library writes nothing.
    std::array<char, 512> text{};
    if (getLastError(text.data(), static_cast<int>(text.size())) == IFL_OK) return {};
    return text.data();
}

// Going through unload means IFL_Exit runs before the library is closed.
ImageLibraryLoader::~ImageLibraryLoader() { unload(); }

bool ImageLibraryLoader::load(const std::filesystem::path& folder,
                              const ImageLibraryFailure& onFailure) {
    // A second load first releases the earlier handle and clears its table.
    unload();
    const std::filesystem::path file = folder / kImageLibraryFileName;
    m_handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        onFailure(std::string("Error occurred opening ") + kImageLibraryFileName, kFailureCaption);
        return false;
    }
    // Lookup follows table order and stops at the first missing name. Because exit is the last
    // row, complete() is true only when every row was resolved, so that row must stay last.
    for (const EntryPoint& entry : kEntryPoints) {
        void* address = dlsym(m_handle, entry.name);
        if (address == nullptr) {
            onFailure(std::string("Error occurred finding ") + entry.name + " in " +
                          kImageLibraryFileName,
                      kFailureCaption);
            return false;
        }
        // Entries found before a failure are kept, and the handle stays open so they remain
        // callable.
        entry.store(m_library, address);
    }
    return true;
}

void ImageLibraryLoader::unload() {
    if (m_handle == nullptr) return;
    // exit is resolved only after every other entry was resolved, so a partly loaded library is
    // closed without it.
    if (m_library.exit != nullptr) m_library.exit();
    dlclose(m_handle);
    m_handle = nullptr;
    // Clearing the table after dlclose makes lastErrorMessage report "not loaded" instead of
    // calling into the closed library.
    m_library = ImageLibrary{};
}

std::filesystem::path executableFolder() {
    std::error_code error;
    // /proc/self/exe is the Linux link to the running binary. If it cannot be read, the working
    // directory is used instead.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path();
    return self.parent_path();
}

std::filesystem::path installedLibraryFromExecutable() { return ORVANTIX_LIBRARY_FROM_EXECUTABLE; }

std::filesystem::path imageLibraryFolder(const std::filesystem::path& executableFolder) {
    std::error_code error;
    // exists is given an error_code, so an unreadable path counts as absent instead of throwing.
    if (std::filesystem::exists(executableFolder / kImageLibraryFileName, error)) return executableFolder;
    // For example, bin/../lib under /opt/app normalizes to /opt/app/lib.
    const std::filesystem::path installed =
        (executableFolder / installedLibraryFromExecutable()).lexically_normal();
    if (std::filesystem::exists(installed / kImageLibraryFileName, error)) return installed;
    return executableFolder;
}

std::filesystem::path imageLibraryFolder() { return imageLibraryFolder(executableFolder()); }

}  // namespace orvantix
