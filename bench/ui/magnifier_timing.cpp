// How long the magnifying glass takes to repaint after each move and slider step, in the real
// main window and application logic (run it under QT_QPA_PLATFORM=offscreen, in a scratch
// folder: the editor keeps its data files in the current directory).
//   bench_ui_magnifier_timing <picture>
//       opens <picture> fitted, opens the glass, then replays a recorded path: a sweep of the
//       glass to and fro across the picture at full size, at half zoom and at the view's
//       scale, and the slider stepped from 100 to 0 and back. Each event is timed from the move
//       or slider step until the window has painted everything it invalidated (the glass and
//       the view uncovered behind it), on the wall clock and in this thread's processor time;
//       prints each kind's median, 95th percentile and maximum, and the paints counted.
#include "imagelib/loader/image_library.h"
#include "shell/application.h"
#include "shell/commands.h"
#include "ui/main_window.h"
#include "timed_window.h"

#include <QApplication>
#include <QEvent>
#include <QElapsedTimer>
#include <QSlider>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace orvantix::bench_ui;

namespace shell = orvantix::shell;
using Clock = std::chrono::steady_clock;

/// Milliseconds of processor time this thread has used: unlike the wall clock, it leaves out
/// the time other programs on a shared machine held the processor.
double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct EventTime {
    double wall = 0;
    double processor = 0;
};

/// Runs `event`, then every paint it caused.
template <typename Event>
EventTime timed(Event event) {
    const Clock::time_point start = Clock::now();
    const double startProcessor = threadMilliseconds();
    event();
    QCoreApplication::processEvents();
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
            threadMilliseconds() - startProcessor};
}

/// Counts the paints of the glass and of the picture area behind it.
class PaintCounter : public QObject {
public:
    int glass = 0;
    int view = 0;
    QObject* glassWindow = nullptr;
    QObject* pictureArea = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (watched == glassWindow) ++glass;
            else if (watched == pictureArea) ++view;
        }
        return false;
    }
};

void report(const char* kind, std::vector<double> times, const char* clock) {
    std::sort(times.begin(), times.end());
    const auto at = [&](double fraction) {
        return times[std::min(times.size() - 1,
                              static_cast<std::size_t>(fraction * static_cast<double>(times.size())))];
    };
    std::printf("%-20s %-4s %4zu events  median %.3f ms  p95 %.3f ms  max %.3f ms\n", kind,
                clock, times.size(), at(0.5), at(0.95), times.back());
}

void report(const char* kind, const std::vector<EventTime>& events) {
    std::vector<double> wall;
    std::vector<double> processor;
    for (const EventTime& event : events) {
        wall.push_back(event.wall);
        processor.push_back(event.processor);
    }
    report(kind, wall, "wall");
    report(kind, processor, "cpu");
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <picture>\n", argv[0]);
        return 2;
    }
    shell::ApplicationSetup setup;
    setup.dataFolder = std::filesystem::current_path();
    setup.libraryFolder = orvantix::executableFolder();
    TimedWindow window(std::filesystem::absolute(argv[1]).string());
    shell::Application application(window, setup);
    window.setEvents(&application);
    application.start();
    application.command(shell::command::kOpen);
    idle(500);
    application.command(shell::command::kMagnifyingGlass);
    orvantix::ui::ToolWindow* glass = window.toolWindow();
    auto* slider = glass != nullptr ? glass->findChild<QSlider*>("toolWindowSlider") : nullptr;
    if (slider == nullptr) {
        std::fprintf(stderr, "the magnifying glass did not open\n");
        return 1;
    }
    idle(200);
    PaintCounter paints;
    paints.glassWindow = glass;
    paints.pictureArea = glass->parentWidget();
    qApp->installEventFilter(&paints);
    std::printf("%d x %d picture, view %d x %d, glass %d x %d\n", application.picture().width(),
                application.picture().height(), application.viewWidth(),
                application.viewHeight(), glass->width(), glass->height());

    // The recorded path: to and fro across the picture area in small steps, as a drag goes.
    const QWidget* area = glass->parentWidget();
    const int spanX = area->width() - glass->width();
    const int spanY = area->height() - glass->height() - 30;
    std::vector<QPoint> path;
    for (int step = 0; step < 240; ++step) {
        const double t = step / 240.0 * 2 * 3.14159265358979;
        path.emplace_back(static_cast<int>(spanX * (0.5 + 0.5 * std::sin(t))),
                          30 + static_cast<int>(spanY * (0.5 + 0.5 * std::sin(2 * t))));
    }
    for (const int position : {100, 50, 0}) {
        slider->setValue(position);
        idle(50);
        std::vector<EventTime> times;
        for (const QPoint& at : path) times.push_back(timed([&] { glass->move(at); }));
        const std::string kind = "move at slider " + std::to_string(position);
        report(kind.c_str(), times);
    }
    std::vector<EventTime> steps;
    for (int position = 100; position >= 0; --position)
        steps.push_back(timed([&] { slider->setValue(position); }));
    for (int position = 1; position <= 100; ++position)
        steps.push_back(timed([&] { slider->setValue(position); }));
    report("slider step", steps);
    std::printf("paints: glass %d, picture area %d, for %d events\n", paints.glass, paints.view,
                3 * static_cast<int>(path.size()) + static_cast<int>(steps.size()));
    window.setEvents(nullptr);
    return 0;
}
