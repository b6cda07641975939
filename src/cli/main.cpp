// orvantix-cli: the editor's reading, corrections and writing from the command line.
#include "cli/commands.h"
#include "shell/version_resource.h"

#include <cstring>
#include <iostream>
#include <string_view>

namespace {

constexpr const char* kUsage = R"(Usage: orvantix-cli COMMAND [ARGUMENTS]

Commands:
  info FILE                 print the file type code and WIDTHxHEIGHT of a picture
  convert IN OUT [OPTIONS]  read IN, apply the operations in the order given, and write OUT
                            in the type its extension names, prepared as Save As prepares it
  batch FILE...             resize and convert files with the batch values of the dialog
                            values file (Rmv.Vlx) in the current directory
  --help                    show this text
  --version                 show the version (the one the editor's About box shows)

Exit status: 0 done, 1 a file could not be read or written (batch: a file was not
written, also when skipped), 2 bad usage.
)";

}  // namespace

int main(int argc, char** argv) {
    using namespace orvantix::cli;
    if (argc < 2) {
        std::cerr << kUsage;
        return kExitUsage;
    }
    const std::string_view command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return kExitOk;
    }
    if (command == "--version") {
        std::cout << "orvantix-cli " << orvantix::shell::productVersion() << '\n';
        return kExitOk;
    }
    const Arguments arguments(argv + 2, argv + argc);
    for (const Command& entry : commands()) {
        if (command == entry.name) return entry.run(arguments);
    }
    std::cerr << "orvantix-cli: unknown command '" << command << "'\n" << kUsage;
    return kExitUsage;
}
