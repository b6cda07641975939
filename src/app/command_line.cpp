#include "app/command_line.h"

#include <string_view>

namespace orvantix::app {
namespace {

constexpr std::string_view kDataFolderOption = "--data-folder";

bool isHelp(std::string_view argument) { return argument == "--help" || argument == "-h"; }

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine result;
    bool folderChosen = false;
    bool optionsEnded = false;
    const auto refuse = [&result](std::string reason) {
        if (result.error.empty()) result.error = std::move(reason);
    };
    const auto chooseFolder = [&](DataFolderChoice choice, std::filesystem::path folder) {
        if (folderChosen) {
            refuse("--desktop and --data-folder name the data folder; give one of them once");
            return;
        }
        folderChosen = true;
        result.dataFolderChoice = choice;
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
        } else if (argument == "--desktop") {
            chooseFolder(DataFolderChoice::Desktop, {});
        } else if (argument == kDataFolderOption) {
            if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
                refuse("--data-folder needs a folder");
                ++i;
            } else {
                chooseFolder(DataFolderChoice::Given, arguments[++i]);
            }
        } else if (argument.starts_with(std::string(kDataFolderOption) + "=")) {
            const std::string_view folder = argument.substr(kDataFolderOption.size() + 1);
            if (folder.empty()) refuse("--data-folder needs a folder");
            else chooseFolder(DataFolderChoice::Given, std::filesystem::path(folder));
        } else {
            refuse("unknown option " + std::string(argument));
        }
    }
    return result;
}

std::optional<std::filesystem::path> desktopDataFolder(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome != nullptr && std::filesystem::path(xdgConfigHome).is_absolute())
        return std::filesystem::path(xdgConfigHome) / "orvantix";
    if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".config" / "orvantix";
    return std::nullopt;
}

std::string usageText() {
    return R"(Usage: orvantix [--desktop | --data-folder DIR] [FILE]

Opens the photo editor, and FILE in it when one is given.

The editor keeps its settings (Conf.Vlx and Rmv.Vlx) in its data folder:
  (no option)          the current directory, the folder the editor is started from
  --data-folder DIR    DIR, created when missing
  --desktop            $XDG_CONFIG_HOME/orvantix (~/.config/orvantix when unset), created
                       when missing; the desktop menu entry starts the editor this way
  -h, --help           show this text

Qt's own options (such as -platform offscreen or -style fusion) are accepted as well.
)";
}

}  // namespace orvantix::app
