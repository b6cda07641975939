// How long the magnifying glass takes to repaint after each move and slider step, in the real
// main window and application logic (run it under QT_QPA_PLATFORM=offscreen, in a scratch
// folder: the editor keeps its data files in the current directory).
//   bench_ui_magnifier_timing <picture>
//       opens <picture> fitted, opens the glass, then replays a recorded path: a sweep of the
//       glass to and fro across the picture at full size, at half zoom and at the view's
//       scale, and the slider stepped from 100 to 0 and back. Each event is timed from the move
//       or slider step until the window has painted everything it invalidated (the glass and
//       the view uncovered behind it); prints each kind's median, 95th percentile and maximum.
#include "imagelib/loader/image_library.h"
#include "shell/application.h"
#include "shell/command_ids.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace shell = orvantix::shell;
using Clock = std::chrono::steady_clock;

/// The main window with its Open dialog answered by a fixed path; a message box fails the run.
class TimedWindow : public orvantix::ui::MainWindow {
public:
    explicit TimedWindow(std::string path) : m_path(std::move(path)) {}

    shell::FileDialogResult openFileDialog(const shell::FileDialogRequest&) override {
        shell::FileDialogResult result;
        result.outcome = shell::FileDialogResult::Outcome::Chosen;
        result.path = m_path;
        return result;
    }
    shell::MessageAnswer messageBox(const std::string& text, const std::string&,
                                    shell::MessageButtons, shell::MessageIcon) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
        std::exit(1);
    }

private:
    std::string m_path;
};

void idle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

/// Runs `event`, then every paint it caused; returns the milliseconds taken.
template <typename Event>
double timed(Event event) {
    const Clock::time_point start = Clock::now();
    event();
    QCoreApplication::processEvents();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(const char* kind, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const auto at = [&](double fraction) {
        return times[std::min(times.size() - 1,
                              static_cast<std::size_t>(fraction * static_cast<double>(times.size())))];
    };
    std::printf("%-28s %4zu events  median %.3f ms  p95 %.3f ms  max %.3f ms\n", kind,
                times.size(), at(0.5), at(0.95), times.back());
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
        std::vector<double> times;
        for (const QPoint& at : path) times.push_back(timed([&] { glass->move(at); }));
        const std::string kind = "move at slider " + std::to_string(position);
        report(kind.c_str(), times);
    }
    std::vector<double> steps;
    for (int position = 100; position >= 0; --position)
        steps.push_back(timed([&] { slider->setValue(position); }));
    for (int position = 1; position <= 100; ++position)
        steps.push_back(timed([&] { slider->setValue(position); }));
    report("slider step", steps);
    window.setEvents(nullptr);
    return 0;
}
