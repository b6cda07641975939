// How long Tools / Resize takes to show its dialog, in the real main window and application
// logic (run it under QT_QPA_PLATFORM=offscreen, in a scratch folder: the editor keeps its data
// files in the current directory).
//   bench_ui_resize_dialog_timing <picture> <runs>
//       opens <picture>, then opens the Resize dialog <runs> times (plus one warm-up) and prints
//       the time from the command until the shown dialog has handled its first events, in
//       milliseconds, with the median. Each dialog is cancelled, which writes the values file.
#include "imagelib/loader/image_library.h"
#include "shell/application.h"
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
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace orvantix::bench_ui;

namespace shell = orvantix::shell;
using Clock = std::chrono::steady_clock;

/// Notes when the Resize dialog has been shown, and cancels it once its first events are
/// handled.
class DialogWatcher : public QObject {
public:
    Clock::time_point shownAt;
    bool shown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && dialog != nullptr &&
            dialog->objectName() == QLatin1String("RESIZEDLG")) {
            QTimer::singleShot(0, dialog, [this, dialog] {
                shownAt = Clock::now();
                shown = true;
                dialog->reject();
            });
        }
        return false;
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <picture> <runs>\n", argv[0]);
        return 2;
    }
    shell::ApplicationSetup setup;
    setup.dataFolder = std::filesystem::current_path();
    setup.libraryFolder = orvantix::executableFolder();
    TimedWindow window(std::filesystem::absolute(argv[1]).string());
    shell::Application application(window, setup);
    window.setEvents(&application);
    application.start();
    orvantix::ui::registerEditorDialogs(window);
    application.command(shell::command::kOpen);
    idle(300);

    DialogWatcher watcher;
    qApp->installEventFilter(&watcher);
    const int runs = std::max(1, std::atoi(argv[2]));
    std::vector<double> times;
    for (int run = 0; run <= runs; ++run) {
        idle(20);
        watcher.shown = false;
        const Clock::time_point start = Clock::now();
        application.command(shell::command::kResize);
        if (!watcher.shown) {
            std::fprintf(stderr, "the dialog was not shown\n");
            return 1;
        }
        if (run == 0) continue;  // warm-up
        times.push_back(std::chrono::duration<double, std::milli>(watcher.shownAt - start).count());
        std::printf("dialog %.2f ms (%d x %d open)\n", times.back(), application.picture().width(),
                    application.picture().height());
    }
    std::printf("median %.2f ms over %zu runs\n", median(times), times.size());
    window.setEvents(nullptr);
    return 0;
}
