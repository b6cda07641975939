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

const ImageLibrary* loadImageLibrary() {
    static ImageLibraryLoader loader;
    static bool loaded = loader.load(imageLibraryFolder(), [](const std::string& text, const std::string&) {
        std::cerr << "orvantix-cli: " << text << '\n';
    });
    return loaded ? &loader.library() : nullptr;
}

}  // namespace orvantix::cli
