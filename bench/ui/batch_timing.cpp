// Tools / Batch Processing in the real main window and application logic (run it under
// QT_QPA_PLATFORM=offscreen, in a scratch folder: the editor keeps its data files in the current
// directory).
//   bench_ui_batch_timing dialog <picture> <runs>
//       opens <picture>, then opens the Batch Processing dialog <runs> times (plus one warm-up)
//       and prints the time from the command until the shown dialog has handled its first
//       events, in milliseconds, with the median
//   bench_ui_batch_timing run <folder>
//       runs the batch from the editor over every .jpg of <folder> (the dialog answered as a
//       user would: fit to 1200 x 900, Better Quality, keep the type, into the subfolder
//       "Small Copy"), each picture shown as it is written, and prints the run's wall time in
//       seconds; a message at the end (a file not written) is printed and fails the run
#include "imagelib/loader/image_library.h"
#include "shell/application.h"
#include "shell/batch_dialog_form.h"
#include "shell/commands.h"
#include "ui/editor_dialogs.h"
#include "ui/main_window.h"
#include "timed_window.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using orvantix::bench_ui::idle;
using orvantix::bench_ui::median;

namespace shell = orvantix::shell;
namespace files = orvantix::files;
using Clock = std::chrono::steady_clock;

/// The main window with its Open dialog answered by fixed paths and every message box printed.
class TimedWindow : public orvantix::ui::MainWindow {
public:
    explicit TimedWindow(std::vector<std::string> paths) : m_paths(std::move(paths)) {}

    shell::FileDialogResult openFileDialog(const shell::FileDialogRequest&) override {
        shell::FileDialogResult result;
        result.outcome = shell::FileDialogResult::Outcome::Chosen;
        result.path = m_paths.front();
        result.paths = m_paths;
        return result;
    }
    shell::MessageAnswer messageBox(const std::string& text, const std::string&,
                                    shell::MessageButtons, shell::MessageIcon) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
        ++messages;
        return shell::MessageAnswer::Ok;
    }
    int messages = 0;

private:
    std::vector<std::string> m_paths;
};

/// Notes when the batch dialog has been shown, and closes it once its first events are handled.
class DialogWatcher : public QObject {
public:
    Clock::time_point shownAt;
    bool shown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && dialog != nullptr &&
            dialog->objectName() == QLatin1String("BATCHRESIZEDLG")) {
            QTimer::singleShot(0, dialog, [this, dialog] {
                shownAt = Clock::now();
                shown = true;
                dialog->reject();
            });
        }
        return false;
    }
};

int timeDialog(shell::Application& application, TimedWindow& window, int runs) {
    orvantix::ui::registerEditorDialogs(window);
    application.command(shell::command::kOpen);
    idle(300);
    DialogWatcher watcher;
    qApp->installEventFilter(&watcher);
    std::vector<double> times;
    for (int run = 0; run <= runs; ++run) {
        idle(20);
        watcher.shown = false;
        const Clock::time_point start = Clock::now();
        application.command(shell::command::kBatchProcessing);
        if (!watcher.shown) {
            std::fprintf(stderr, "the dialog was not shown\n");
            return 1;
        }
        if (run == 0) continue;  // warm-up
        times.push_back(std::chrono::duration<double, std::milli>(watcher.shownAt - start).count());
        std::printf("dialog %.2f ms (%s, %d x %d open)\n", times.back(),
                    application.currentFileTitle().c_str(), application.picture().width(),
                    application.picture().height());
    }
    std::printf("median %.2f ms over %zu runs\n", median(times), times.size());
    return 0;
}

int timeRun(shell::Application& application, TimedWindow& window) {
    window.registerDialog(shell::DialogKind::BatchProcessing,
                          [](QWidget*, shell::DialogForm& form) {
                              auto& dialog = static_cast<shell::BatchDialogForm&>(form);
                              dialog.selectFiles();
                              files::BatchForm& batch = dialog.form();
                              batch.fitClicked();
                              batch.presetChosen(1);
                              batch.methodChosen(2);
                              batch.keepTypeChosen();
                              if (batch.saveOptionChecked(files::BatchSaveOption::Overwrite))
                                  batch.saveOptionClicked(files::BatchSaveOption::Overwrite);
                              if (!batch.saveOptionChecked(files::BatchSaveOption::CreateSubfolder))
                                  batch.saveOptionClicked(files::BatchSaveOption::CreateSubfolder);
                              batch.edited(files::BatchBox::SubfolderName, "Small Copy");
                              return dialog.accept() ? shell::DialogOutcome::Accepted
                                                     : shell::DialogOutcome::Cancelled;
                          });
    idle(300);
    const Clock::time_point start = Clock::now();
    application.command(shell::command::kBatchProcessing);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%.3f\n", seconds);
    return window.messages == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    const bool dialog = argc == 4 && std::strcmp(argv[1], "dialog") == 0;
    const bool run = argc == 3 && std::strcmp(argv[1], "run") == 0;
    if (!dialog && !run) {
        std::fprintf(stderr, "usage: %s dialog <picture> <runs> | run <folder>\n", argv[0]);
        return 2;
    }
    std::vector<std::string> paths;
    if (dialog) {
        paths.push_back(std::filesystem::absolute(argv[2]).string());
    } else {
        for (const auto& entry : std::filesystem::directory_iterator(argv[2])) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".jpg" || extension == ".JPG")
                paths.push_back(std::filesystem::absolute(entry.path()).string());
        }
        if (paths.empty()) {
            std::fprintf(stderr, "no .jpg in %s\n", argv[2]);
            return 2;
        }
    }

    shell::ApplicationSetup setup;
    setup.dataFolder = std::filesystem::current_path();
    setup.libraryFolder = orvantix::executableFolder();
    TimedWindow window(paths);
    shell::Application application(window, setup);
    window.setEvents(&application);
    application.start();
    const int result = dialog ? timeDialog(application, window, std::max(1, std::atoi(argv[3])))
                              : timeRun(application, window);
    window.setEvents(nullptr);
    return result;
}
