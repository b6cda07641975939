// How long the editor takes from File / Open or Next until the fitted picture has been painted,
// in the real main window and application logic (run it under QT_QPA_PLATFORM=offscreen).
//   bench_ui_open_picture_timing open <picture> <runs>
//       opens <picture> through File / Open <runs> times (plus one warm-up)
//   bench_ui_open_picture_timing next <first picture> <steps>
//       opens <first picture>, then steps Next <steps> times (plus one warm-up step)
// Each line of output is one timed run in milliseconds; the last two give the median and the
// mean (for Next through a folder of mixed sizes, the mean is the time per picture).
// Run it in a scratch folder: the editor keeps its two data files in the current directory.
#include "imagelib/loader/image_library.h"
#include "shell/application.h"
#include "shell/commands.h"
#include "ui/client_area.h"
#include "ui/main_window.h"
#include "timed_window.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace orvantix::bench_ui;

namespace shell = orvantix::shell;

/// Runs the event loop until the picture area has finished a paint that drew a picture (and
/// the window's backing store has been flushed with it).
void waitForFittedPaint(const int& paints) {
    const int before = paints;
    while (paints == before) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
}

/// Counts the paints of the picture area that drew a picture in fit mode, once each has ended.
class FittedPaintCounter : public QObject {
public:
    explicit FittedPaintCounter(const shell::Application& application) : m_application(application) {}
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_inside) {
            return false;
        }
        m_inside = true;
        static_cast<QObject*>(watched)->event(event);
        m_inside = false;
        if (!m_application.picture().empty() &&
            m_application.viewMode() == shell::ViewMode::FitToWindow) {
            ++paints;
        }
        return true;
    }

private:
    const shell::Application& m_application;
    bool m_inside = false;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    if (argc != 4 || (std::strcmp(argv[1], "open") != 0 && std::strcmp(argv[1], "next") != 0)) {
        std::fprintf(stderr, "usage: %s open|next <picture> <runs>\n", argv[0]);
        return 2;
    }
    const bool browsing = std::strcmp(argv[1], "next") == 0;
    const int runs = std::max(1, std::atoi(argv[3]));

    shell::ApplicationSetup setup;
    setup.dataFolder = std::filesystem::current_path();
    setup.libraryFolder = orvantix::executableFolder();
    TimedWindow window(std::filesystem::absolute(argv[2]).string());
    shell::Application application(window, setup);
    window.setEvents(&application);
    application.start();
    idle(300);

    FittedPaintCounter counter(application);
    window.clientArea()->installEventFilter(&counter);
    const int& paints = counter.paints;

    const int command = browsing ? shell::command::kNext : shell::command::kOpen;
    if (browsing) {
        application.command(shell::command::kOpen);
        waitForFittedPaint(paints);
    }
    std::vector<double> times;
    for (int run = 0; run <= runs; ++run) {
        idle(20);
        const auto start = std::chrono::steady_clock::now();
        application.command(command);
        const auto commanded = std::chrono::steady_clock::now();
        waitForFittedPaint(paints);
        const auto end = std::chrono::steady_clock::now();
        if (run == 0) continue;  // warm-up
        const auto ms = [](auto from, auto to) {
            return std::chrono::duration<double, std::milli>(to - from).count();
        };
        times.push_back(ms(start, end));
        std::printf("%s %.2f ms (command %.2f, then paint %.2f) %s\n", browsing ? "next" : "open",
                    times.back(), ms(start, commanded), ms(commanded, end),
                    application.currentFileTitle().c_str());
    }
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    const double median = times.size() % 2 == 1 ? times[middle]
                                                : (times[middle - 1] + times[middle]) / 2;
    double total = 0;
    for (const double time : times) total += time;
    std::printf("median %.2f ms over %zu runs\n", median, times.size());
    std::printf("mean %.2f ms\n", total / static_cast<double>(times.size()));
    window.setEvents(nullptr);
    return 0;
}
