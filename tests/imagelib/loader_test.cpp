/*
 * Drives ImageLibraryLoader against three folders: the build's own library, an empty folder, and a
 * library build that lacks one entry point. A Recorder hands load a callback that collects the
 * text and caption of each reported failure. The tests can then check that a failed load reports
 * exactly one failure, captioned "DLL". They also check that library() has its function pointers
 * filled in lookup order up to the first missing one. The partial case ends by calling unload on a
 * library that has no exit entry point.
 */
#include "imagelib/loader/image_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvantix {
namespace {

struct Failure {
    std::string text;
    std::string caption;
};

struct Recorder {
    std::vector<Failure> failures;
    ImageLibraryFailure callback() {
        // The lambda captures this, so the Recorder must stay alive for as long as the loader may
        // call the callback.
        return [this](const std::string& text, const std::string& caption) {
            failures.push_back({text, caption});
        };
    }
};

TEST(ImageLibraryLoader, ResolvesEveryEntryPointOfTheBuiltLibrary) {
    Recorder recorder;
    ImageLibraryLoader loader;
    ASSERT_TRUE(loader.load(ORVANTIX_BIN_DIR, recorder.callback()));
    EXPECT_TRUE(recorder.failures.empty());
    EXPECT_TRUE(loader.library().complete());
    EXPECT_NE(loader.library().openFileSource, nullptr);
    EXPECT_NE(loader.library().quickRotateImageInPlace, nullptr);
    EXPECT_EQ(loader.library().lastErrorMessage(), "");
}

TEST(ImageLibraryLoader, MissingLibraryIsReportedInTheDllBox) {
    Recorder recorder;
    ImageLibraryLoader loader;
    // The folder is created but left empty, so load finds no library file and must fail at the
    // open step.
    const auto empty = std::filesystem::temp_directory_path() / "orvantix-no-library-here";
    std::filesystem::create_directories(empty);
    EXPECT_FALSE(loader.load(empty, recorder.callback()));
    ASSERT_EQ(recorder.failures.size(), 1u);
    EXPECT_EQ(recorder.failures[0].text, "Error occurred opening libOrvantix.so");
    EXPECT_EQ(recorder.failures[0].caption, "DLL");
    EXPECT_EQ(loader.library().openFileSource, nullptr);
}

TEST(ImageLibraryLoader, LookupStopsAtTheFirstMissingEntryPoint) {
    Recorder recorder;
    ImageLibraryLoader loader;
    // The entry points looked up before IFL_Seek resolve, and the lookup reports IFL_Seek and goes
    // no further.
    EXPECT_FALSE(loader.load(ORVANTIX_INCOMPLETE_LIBRARY_DIR, recorder.callback()));
    ASSERT_EQ(recorder.failures.size(), 1u);
    EXPECT_EQ(recorder.failures[0].text, "Error occurred finding IFL_Seek in libOrvantix.so");
    EXPECT_EQ(recorder.failures[0].caption, "DLL");
    // What was found before the failure stays usable; nothing after it is resolved.
    EXPECT_NE(loader.library().openFileSource, nullptr);
    EXPECT_NE(loader.library().guessFileType, nullptr);
    EXPECT_EQ(loader.library().seek, nullptr);
    EXPECT_EQ(loader.library().exit, nullptr);
    EXPECT_FALSE(loader.library().complete());
    loader.unload();  // must not call a missing IFL_Exit
}

}  // namespace
}  // namespace orvantix
