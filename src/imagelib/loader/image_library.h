#pragma once

#include <orvantix/ifl.h>

#include <filesystem>
#include <functional>
#include <string>

namespace orvantix {

/// The entry points of libOrvantix, resolved at start-up. An entry that could not be resolved
/// is null, and so is every entry after it: lookup stops at the first failure.
struct ImageLibrary {
    decltype(&IFL_OpenFileSource) openFileSource = nullptr;
    decltype(&IFL_GuessFileType) guessFileType = nullptr;
    decltype(&IFL_Seek) seek = nullptr;
    decltype(&IFL_ReadImage) readImage = nullptr;
    decltype(&IFL_CloseSource) closeSource = nullptr;
    decltype(&IFL_OpenFileDest) openFileDest = nullptr;
    decltype(&IFL_CloseDest) closeDest = nullptr;
    decltype(&IFL_WriteBMP) writeBmp = nullptr;
    decltype(&IFL_WriteJPG) writeJpg = nullptr;
    decltype(&IFL_WriteGIF) writeGif = nullptr;
    decltype(&IFL_WritePNG) writePng = nullptr;
    decltype(&IFL_WriteTIFF) writeTiff = nullptr;
    decltype(&IFL_WritePSD) writePsd = nullptr;
    decltype(&IFL_WritePCX) writePcx = nullptr;
    decltype(&IFL_WriteTGA) writeTga = nullptr;
    decltype(&IFL_WritePNM) writePnm = nullptr;
    decltype(&IFL_WriteWBMP) writeWbmp = nullptr;
    decltype(&IFL_WriteRGBToMetafile) writeRgbToMetafile = nullptr;
    decltype(&IFL_QuantizeRGBTo8Bit) quantizeRgbTo8Bit = nullptr;
    decltype(&IFL_ImageToGrayScale8Bit) imageToGrayScale8Bit = nullptr;
    decltype(&IFL_GrayscaleTo1Bit) grayscaleTo1Bit = nullptr;
    decltype(&IFL_VerticalFlipImage) verticalFlipImage = nullptr;
    decltype(&IFL_RGBToDIB) rgbToDib = nullptr;
    decltype(&IFL_ResizeImage) resizeImage = nullptr;
    decltype(&IFL_CropImage) cropImage = nullptr;
    decltype(&IFL_QuickRotateImageInPlace) quickRotateImageInPlace = nullptr;
    decltype(&IFL_ReadMetadata) readMetadata = nullptr;
    decltype(&IFL_GetMetadataParts) getMetadataParts = nullptr;
    decltype(&IFL_GetColourProfile) getColourProfile = nullptr;
    decltype(&IFL_GetMetadataText) getMetadataText = nullptr;
    decltype(&IFL_WriteMetadata) writeMetadata = nullptr;
    decltype(&IFL_FreeMetadata) freeMetadata = nullptr;
    decltype(&IFL_GetLastError) getLastError = nullptr;
    decltype(&IFL_SetMaxPixels) setMaxPixels = nullptr;
    decltype(&IFL_FreeBuffer) freeBuffer = nullptr;
    decltype(&IFL_Exit) exit = nullptr;

    /// True when every entry point was resolved.
    bool complete() const { return exit != nullptr; }

    /// The last failure of the library on this thread as "reason" text ("" when none).
    std::string lastErrorMessage() const;
};

/// The library's file name as this platform spells it.
inline constexpr const char* kImageLibraryFileName = "libOrvantix.so";

/// Receives the text of a failed load or lookup, and the caption of its box ("DLL").
using ImageLibraryFailure = std::function<void(const std::string& text, const std::string& caption)>;

/// Loads libOrvantix from `folder` and resolves every entry point in a fixed order. The first
/// failure is reported through `onFailure` and stops the lookup; the library stays loaded so
/// the entries found before the failure remain usable. Call unload() once at shutdown.
class ImageLibraryLoader {
public:
    ImageLibraryLoader() = default;
    ImageLibraryLoader(const ImageLibraryLoader&) = delete;
    ImageLibraryLoader& operator=(const ImageLibraryLoader&) = delete;
    ~ImageLibraryLoader();

    /// Returns true when the library loaded and every entry point was found.
    bool load(const std::filesystem::path& folder, const ImageLibraryFailure& onFailure);
    /// Calls IFL_Exit when it was found, then unloads the library.
    void unload();

    const ImageLibrary& library() const { return m_library; }

private:
    void* m_handle = nullptr;
    ImageLibrary m_library;
};

/// The folder of the running executable.
std::filesystem::path executableFolder();

/// The library folder of an installation as seen from its executables' folder (such as
/// "../lib"), fixed when the program is built.
std::filesystem::path installedLibraryFromExecutable();

/// Where the executables in `executableFolder` find libOrvantix: that folder itself when the
/// library lies beside them (the build tree), otherwise the installation's library folder
/// (`executableFolder` / installedLibraryFromExecutable()) when it holds the library. When
/// neither does, `executableFolder`, so that the failure to load names the first place looked.
std::filesystem::path imageLibraryFolder(const std::filesystem::path& executableFolder);
/// The same for the running executable.
std::filesystem::path imageLibraryFolder();

}  // namespace orvantix
