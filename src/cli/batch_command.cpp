// orvantix-cli batch [OPTIONS] FILE...: the batch resize of the editor without its window, driven
// by the batch values of the dialog values file in the data folder the editor uses.
#include "cli/commands.h"
#include "document/progress.h"
#include "files/batch_engine.h"
#include "files/configuration.h"
#include "files/data_folder.h"
#include "files/dialog_values.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace orvantix::cli {
namespace {

constexpr const char* kBatchUsage =
    "Usage: orvantix-cli batch [--data-folder DIR] [--replace-originals] FILE...\n"
    "(a file whose name starts with '-' is given as ./NAME)\n";
constexpr std::string_view kDataFolderOption = "--data-folder";
constexpr std::string_view kReplaceOriginalsOption = "--replace-originals";

/// What the batch was asked for on its command line.
struct BatchArguments {
    std::vector<std::filesystem::path> files;
    std::optional<std::filesystem::path> dataFolder;
    bool replaceOriginals = false;
    std::string error;  ///< empty when the arguments were accepted
};

BatchArguments parseBatchArguments(const Arguments& arguments) {
    BatchArguments result;
    const auto refuse = [&result](std::string reason) {
        if (result.error.empty()) result.error = std::move(reason);
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument.size() <= 1 || argument.front() != '-') {
            result.files.emplace_back(argument);
        } else if (argument == kReplaceOriginalsOption) {
            result.replaceOriginals = true;
        } else if (argument == kDataFolderOption || argument.starts_with(std::string(kDataFolderOption) + "=")) {
            std::string_view folder;
            if (argument != kDataFolderOption)
                folder = argument.substr(kDataFolderOption.size() + 1);
            else if (i + 1 < arguments.size())
                folder = arguments[++i];
            if (folder.empty())
                refuse("--data-folder needs a folder");
            else if (result.dataFolder)
                refuse("--data-folder names the data folder; give it once");
            else
                result.dataFolder = std::filesystem::path(folder);
        } else {
            refuse("unknown option '" + std::string(argument) + "'");
        }
    }
    if (result.files.empty()) refuse("no files given");
    return result;
}
// The batch dialog refuses OK with the same text; a values file saved by Cancel may have it.
constexpr const char* kNoSaveOptionText = "You should select at least one file save options.";

bool anySaveOption(const files::BatchValues& values) {
    return values.overwrite == 1 || values.createSubfolder == 1 || values.usePrefix == 1 ||
           values.useSuffix == 1;
}

bool anyFileExists(const std::vector<std::filesystem::path>& names) {
    std::error_code error;
    for (const std::filesystem::path& name : names)
        if (std::filesystem::exists(name, error)) return true;
    return false;
}

void printResult(const files::BatchFileResult& file) {
    using Status = files::BatchFileResult::Status;
    switch (file.status) {
    case Status::Written:
        std::cout << file.output.string() << std::endl;
        break;
    case Status::Skipped:
        std::cout << "skipped: " << file.reason << std::endl;
        break;
    case Status::Failed:
        std::cerr << "failed: " << file.reason << std::endl;
        break;
    }
}

}  // namespace

int runBatch(const Arguments& arguments) {
    // Every refusal comes before the data folder is touched: a batch that does not run leaves
    // no data files behind.
    const BatchArguments batch = parseBatchArguments(arguments);
    if (!batch.error.empty()) {
        std::cerr << "orvantix-cli batch: " << batch.error << '\n' << kBatchUsage;
        return kExitUsage;
    }
    if (!anyFileExists(batch.files)) {
        for (const std::filesystem::path& file : batch.files)
            std::cerr << "orvantix-cli batch: " << file.string() << ": no such file\n";
        return kExitFailure;
    }
    const ImageLibrary* library = loadImageLibrary();
    if (library == nullptr) return kExitFailure;

    const files::DataFolderResult settled =
        files::settleDataFolder(batch.dataFolder, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (!settled.error.empty()) {
        std::cerr << "orvantix-cli batch: " << settled.error << '\n';
        return kExitFailure;
    }
    // The same start-up checks the editor makes: missing or outdated files get the defaults.
    // The values file is only rewritten when it holds no current values, and then with the
    // defaults, which always choose a save option and never the overwrite; the configuration
    // waits for the last check.
    const files::DataFolder dataFolder(settled.folder);
    const files::DialogValues values = files::loadDialogValuesAtStartUp(dataFolder.dialogValuesFile());
    if (!anySaveOption(values.batch)) {
        std::cerr << "orvantix-cli batch: " << kNoSaveOptionText << '\n';
        return kExitUsage;
    }
    // The editor asks before every run that replaces originals; a script cannot be asked, so the
    // stored switch alone, set in some earlier dialog, replaces nothing without the option.
    if (const std::size_t replaced = files::originalsReplaced(batch.files, values.batch);
        replaced > 0 && !batch.replaceOriginals) {
        std::cerr << "orvantix-cli batch: \"Overwrite original files\" is on in "
                  << dataFolder.dialogValuesFile().string() << ": this run would replace " << replaced
                  << " original file" << (replaced == 1 ? "" : "s") << ". Give " << kReplaceOriginalsOption
                  << " to replace them.\n";
        return kExitUsage;
    }
    const files::Configuration configuration = files::loadConfigurationAtStartUp(dataFolder.configurationFile());

    const std::vector<std::filesystem::path>& selection = batch.files;
    NullProgress progress;
    files::BatchCallbacks callbacks;
    callbacks.fileDone = [](const files::BatchFileResult& file, const Image&) { printResult(file); };
    const files::BatchReport report = files::runBatch(*library, selection, values.batch,
                                                      configuration.jpegQuality, progress, callbacks);
    // A file left alone is work not done, as a failed one is: a script must be able to tell.
    if (!report.allWritten()) {
        std::cerr << report.countsText() << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace orvantix::cli
