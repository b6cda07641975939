// orvantix-cli batch FILE...: the batch resize of the editor without its window, driven by the
// batch values of the dialog values file in the current directory.
#include "cli/commands.h"
#include "document/progress.h"
#include "files/batch_engine.h"
#include "files/configuration.h"
#include "files/data_folder.h"
#include "files/dialog_values.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace orvantix::cli {
namespace {

constexpr const char* kBatchUsage =
    "Usage: orvantix-cli batch FILE...\n(a file whose name starts with '-' is given as ./NAME)\n";
// The batch dialog refuses OK with the same text; a values file saved by Cancel may have it.
constexpr const char* kNoSaveOptionText = "You should select at least one file save options.";

bool anySaveOption(const files::BatchValues& values) {
    return values.overwrite == 1 || values.createSubfolder == 1 || values.usePrefix == 1 ||
           values.useSuffix == 1;
}

bool anyFileExists(const Arguments& names) {
    std::error_code error;
    for (const std::string& name : names)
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
    if (arguments.empty()) {
        std::cerr << kBatchUsage;
        return kExitUsage;
    }
    // The batch takes no options: one given is a mistake, not a file to skip.
    for (const std::string& argument : arguments) {
        if (argument.size() > 1 && argument.front() == '-') {
            std::cerr << "orvantix-cli batch: unknown option '" << argument << "'\n" << kBatchUsage;
            return kExitUsage;
        }
    }
    if (!anyFileExists(arguments)) {
        for (const std::string& argument : arguments)
            std::cerr << "orvantix-cli batch: " << argument << ": no such file\n";
        return kExitFailure;
    }
    const ImageLibrary* library = loadImageLibrary();
    if (library == nullptr) return kExitFailure;

    // The same start-up checks the editor makes: missing or outdated files get the defaults.
    // The values file is only rewritten when it holds no current values, and then with the
    // defaults, which always choose a save option; the configuration waits for the last check.
    const files::DataFolder dataFolder = files::DataFolder::fromCurrentDirectory();
    const files::DialogValues values = files::loadDialogValuesAtStartUp(dataFolder.dialogValuesFile());
    if (!anySaveOption(values.batch)) {
        std::cerr << "orvantix-cli batch: " << kNoSaveOptionText << '\n';
        return kExitUsage;
    }
    const files::Configuration configuration = files::loadConfigurationAtStartUp(dataFolder.configurationFile());

    const std::vector<std::filesystem::path> selection(arguments.begin(), arguments.end());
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
