// Opens a picture in the real editor window without a person at the Open dialog, so that the
// window can be photographed under a virtual display:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bin/orvantix_ui_showcase photo.jpg [then]
// where `then` is one of: original (Original Size), balance (Auto Balance), saveas (the Save As
// dialog), menu (the Tools menu opened), progress and progress-original (the progress bar left
// at 60 in fit mode and at original size), exit (File / Exit at once, which stores the
// placement).
#include "imagelib/loader/image_library.h"
#include "shell/application.h"
#include "shell/commands.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <cstring>
#include <filesystem>

namespace {

/// The main window with its Open dialog answered by a fixed path.
class ShowcaseWindow : public orvantix::ui::MainWindow {
public:
    explicit ShowcaseWindow(std::string path) : m_path(std::move(path)) {}

    orvantix::shell::FileDialogResult openFileDialog(
        const orvantix::shell::FileDialogRequest&) override {
        orvantix::shell::FileDialogResult result;
        result.outcome = orvantix::shell::FileDialogResult::Outcome::Chosen;
        result.path = m_path;
        return result;
    }

private:
    std::string m_path;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    if (argc < 2) {
        return 2;
    }
    namespace shell = orvantix::shell;
    shell::ApplicationSetup setup;
    setup.dataFolder = std::filesystem::current_path();
    setup.libraryFolder = orvantix::executableFolder();

    ShowcaseWindow window(std::filesystem::absolute(argv[1]).string());
    shell::Application application(window, setup);
    window.setEvents(&application);
    application.start();
    const char* then = argc > 2 ? argv[2] : "";
    QTimer::singleShot(200, [&] {
        application.command(shell::command::kOpen);
        if (std::strcmp(then, "original") == 0) {
            application.command(shell::command::kOriginalSize);
        } else if (std::strcmp(then, "balance") == 0) {
            application.command(shell::command::kAutoBalance);
        } else if (std::strcmp(then, "saveas") == 0) {
            application.command(shell::command::kSaveAs);
        } else if (std::strcmp(then, "progress") == 0) {
            window.openProgressBar(shell::ProgressPlacement::StatusBar);
            window.setProgressBarPosition(60);
        } else if (std::strcmp(then, "progress-original") == 0) {
            application.command(shell::command::kOriginalSize);
            window.openProgressBar(shell::ProgressPlacement::Centred);
            window.setProgressBarPosition(60);
        } else if (std::strcmp(then, "exit") == 0) {
            application.command(shell::command::kExit);
        } else if (std::strcmp(then, "menu") == 0) {
            window.menuBar()->actions().at(3)->menu()->popup(window.mapToGlobal(QPoint(120, 22)));
        }
    });
    const int exitCode = QApplication::exec();
    window.setEvents(nullptr);
    return exitCode;
}
