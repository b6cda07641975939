#include "imagelib/loader/image_library.h"
#include "shell/application.h"
#include "ui/application_binding.h"
#include "ui/main_window.h"

#include <QApplication>

#include <filesystem>
#include <system_error>

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvantix"));

    // The data files live in the folder the editor was started from; the image library is
    // installed beside the executable.
    std::error_code error;
    orvantix::shell::ApplicationSetup setup;
    setup.dataFolder = std::filesystem::current_path(error);
    setup.libraryFolder = orvantix::executableFolder();

    orvantix::ui::MainWindow window;
    orvantix::shell::Application application(window, setup);
    orvantix::ui::ApplicationBinding binding(window, application);
    application.start();
    return QApplication::exec();
}
