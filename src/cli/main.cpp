// orvantix-cli: the editor's reading, corrections and writing from the command line.
#include "cli/commands.h"
#include "shell/version_resource.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// Printed on standard output for --help and on standard error when the command is missing or
// unknown.
constexpr const char* kUsage = R"(Usage: orvantix-cli COMMAND [ARGUMENTS]

Commands:
  info FILE                 print the file type code and WIDTHxHEIGHT of a picture, then
                            its camera, date taken, orientation as stored and colour
                            profile's description, each when the file says
  convert IN OUT [OPTIONS]  read IN, apply the operations in the order given, and write OUT
                            in the type its extension names, prepared as Save As prepares it,
                            with IN's metadata where OUT's type holds it (--strip: without)
  batch [--data-folder DIR] [--replace-originals] FILE...
                            resize and convert files with the batch values the editor
                            keeps in Rmv.Vlx in its data folder: $XDG_CONFIG_HOME/orvantix
                            (~/.config/orvantix when unset), or DIR; when those values say
                            "Overwrite original files", the run replaces the originals only
                            with --replace-originals (else it stops before writing anything)
  --help                    show this text
  --version                 show the version (the one the editor's About box shows)

Option of every command:
  --pixel-limit N           open pictures of at most N pixels (default: ORVANTIX_PIXEL_LIMIT
                            when set, else a quarter of the memory in 3-byte pixels)

Metadata that is damaged, or a colour profile that cannot be used, is left out; the file is
still read and written, and each part left out is named on standard error.

Exit status: 0 done, 1 a file could not be read or written (batch: a file was not
written, also when skipped), 2 bad usage.
)";

// Takes "--pixel-limit N" out of the arguments; false when N is not a positive number.
bool takePixelLimit(orvantix::cli::Arguments& arguments) {
    // Only the first "--pixel-limit" is taken out; it may stand anywhere after the command word.
    const auto option = std::find(arguments.begin(), arguments.end(), "--pixel-limit");
    if (option == arguments.end()) return true;
    const auto value = option + 1;
    // At most 18 digits keeps stoll below its limit of about 9.2e18; an empty value, a sign or
    // other characters, and "0" are all refused.
    if (value == arguments.end() || value->empty() || value->size() > 18 ||
        value->find_first_not_of("0123456789") != std::string::npos || std::stoll(*value) <= 0)
        return false;
    orvantix::cli::setPixelLimit(std::stoll(*value));
    // Both the option and its value are erased, so the commands never see them.
    arguments.erase(option, value + 1);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace orvantix::cli;
    // With no command at all the usage goes to standard error and the exit is 2.
    if (argc < 2) {
        std::cerr << kUsage;
        return kExitUsage;
    }
    const std::string_view command = argv[1];
    // Help and version are recognised only as the first argument; an option put before the command
    // word is itself taken as the command and refused below.
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return kExitOk;
    }
    if (command == "--version") {
        std::cout << "orvantix-cli " << orvantix::shell::productVersion() << '\n';
        return kExitOk;
    }
    Arguments arguments(argv + 2, argv + argc);
    // The limit is taken before the command is looked up, so a bad value is a usage error even for
    // an unknown command.
    if (!takePixelLimit(arguments)) {
        std::cerr << "orvantix-cli: --pixel-limit takes a positive number of pixels\n";
        return kExitUsage;
    }
    for (const Command& entry : commands()) {
        // Names match exactly; the command's own exit status becomes the program's.
        if (command == entry.name) return entry.run(arguments);
    }
    std::cerr << "orvantix-cli: unknown command '" << command << "'\n" << kUsage;
    return kExitUsage;
}
