/*
 * Holds the command table, the pixel limit taken from the command line, and one library load
 * shared by all commands.
 */
#include "cli/commands.h"

#include <array>
#include <iostream>

namespace orvantix::cli {

std::span<const Command> commands() {
    static const std::array kCommands = {
        Command{"info", &runInfo},
        Command{"convert", &runConvert},
        Command{"batch", &runBatch},
    };
    return kCommands;
}

namespace {

std::int64_t g_pixelLimit = 0;

}  // namespace

void setPixelLimit(std::int64_t pixels) { g_pixelLimit = pixels; }

const ImageLibrary* loadImageLibrary() {
    static ImageLibraryLoader loader;
    // Being static, the load runs only on the first call and later calls reuse its outcome; a set
    // limit is applied again on every successful call.
    static bool loaded = loader.load(imageLibraryFolder(), [](const std::string& text, const std::string&) {
        std::cerr << "orvantix-cli: " << text << '\n';
    });
    if (!loaded) return nullptr;
    if (g_pixelLimit > 0) loader.library().setMaxPixels(g_pixelLimit);
    return &loader.library();
}

}  // namespace orvantix::cli
