/*
 * Turns the editor's arguments into a CommandLine in one left-to-right pass, keeping the first
 * refusal while still reading the rest, so a later --help is still seen after an error. Options
 * are recognised only until "--"; after that, and for a lone "-" or any argument not starting with
 * '-', the argument is the picture name, and only one is accepted.
 */
#include "app/command_line.h"

#include <string_view>

namespace orvantix::app {
namespace {

constexpr std::string_view kDataFolderOption = "--data-folder";

bool isHelp(std::string_view argument) { return argument == "--help" || argument == "-h"; }

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine result;
    bool optionsEnded = false;
    // Only the first reason is kept: for "a.jpg b.jpg --bogus" the error names b.jpg, not --bogus.
    const auto refuse = [&result](std::string reason) {
        if (result.error.empty()) result.error = std::move(reason);
    };
    const auto chooseFolder = [&](std::filesystem::path folder) {
        // A second --data-folder, in either spelling, is refused and the first folder stays
        // chosen.
        if (result.dataFolder) {
            refuse("--data-folder names the data folder; give it once");
            return;
        }
        result.dataFolder = std::move(folder);
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const bool option = !optionsEnded && argument.size() > 1 && argument.front() == '-';
        if (!option) {
            if (result.file) refuse("only one picture can be opened: " + std::string(argument));
            else result.file = std::filesystem::path(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (isHelp(argument)) {
            result.help = true;
        } else if (argument == kDataFolderOption) {
            // A missing or empty value is refused; the ++i still steps over an empty value so it
            // is not then taken as the picture name.
            if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
                refuse("--data-folder needs a folder");
                ++i;
            } else {
                chooseFolder(arguments[++i]);
            }
        } else if (argument.starts_with(std::string(kDataFolderOption) + "=")) {
            // The text after "--data-folder=" is the folder; "--data-folder=" alone leaves it
            // empty and is refused below.
            const std::string_view folder = argument.substr(kDataFolderOption.size() + 1);
            if (folder.empty()) refuse("--data-folder needs a folder");
            else
                chooseFolder(std::filesystem::path(folder));
        } else {
            refuse("unknown option " + std::string(argument));
        }
    }
    return result;
}

std::string usageText() {
    return R"(Usage: orvantix [--data-folder DIR] [FILE]

Opens the photo editor, and FILE in it when one is given.

The editor keeps its settings (Conf.Vlx and Rmv.Vlx) in its data folder, created when missing:
  (no option)          $XDG_CONFIG_HOME/orvantix (~/.config/orvantix when the variable is
                       unset), wherever the editor is started from
  --data-folder DIR    DIR instead
  -h, --help           show this text

Qt's own options (such as -platform offscreen or -style fusion) are accepted as well.
)";
}

}  // namespace orvantix::app
