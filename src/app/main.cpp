#include "app/command_line.h"
#include "files/data_folder.h"
#include "imagelib/loader/image_library.h"
#include "shell/application.h"
#include "ui/editor_dialogs.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace {

std::vector<std::string> argumentsAfterProgramName(int argc, char* argv[]) {
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace orvantix;

    // Help is answered before Qt looks for a display, so it works in any terminal.
    if (app::parseCommandLine(argumentsAfterProgramName(argc, argv)).help) {
        std::cout << app::usageText();
        return 0;
    }
    // Qt takes its own options (-platform, -style, ...) out of argv; ours remain.
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvantix"));
    QGuiApplication::setDesktopFileName(QStringLiteral("orvantix"));
    const app::CommandLine commandLine = app::parseCommandLine(argumentsAfterProgramName(argc, argv));
    if (!commandLine.error.empty()) {
        std::cerr << "orvantix: " << commandLine.error << "\nTry 'orvantix --help'.\n";
        return 2;
    }
    const files::DataFolderResult dataFolder =
        files::settleDataFolder(commandLine.dataFolder, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (!dataFolder.error.empty()) {
        std::cerr << "orvantix: " << dataFolder.error << '\n';
        QMessageBox::critical(nullptr, QStringLiteral("Orvantix"), QString::fromStdString(dataFolder.error));
        return 1;
    }

    shell::ApplicationSetup setup;
    setup.dataFolder = dataFolder.folder;
    setup.libraryFolder = imageLibraryFolder();

    ui::MainWindow window;
    shell::Application application(window, setup);
    orvantix::ui::registerEditorDialogs(window);
    window.setEvents(&application);
    application.start();
    if (commandLine.file) {
        // Opened once the event loop has shown and laid out the window, as a file chosen in
        // the Open dialog would be.
        std::error_code error;
        const std::string path = std::filesystem::absolute(*commandLine.file, error).string();
        QTimer::singleShot(0, &window, [&application, path] { application.openFile(path); });
    }
    const int exitCode = QApplication::exec();
    window.setEvents(nullptr);
    return exitCode;
}
