// How long each mouse event of a selection drag takes, painting included, in the real main
// window and application logic (run it under QT_QPA_PLATFORM=offscreen, in a scratch folder: the
// editor keeps its data files in the current directory).
//   bench_ui_selection_drag_timing <picture>
//       opens <picture>, then replays a recorded 500-event drag through the client area (a press,
//       498 moves out across the picture and back, a release) in Fit To Window and at Original
//       Size. Each event is sent as a real mouse event and timed until the window has painted
//       everything it invalidated. Beside it, as the reference, the same drag with the whole
//       view repainted after every event. Prints mean, 99th percentile and maximum per run.
#include "imagelib/loader/image_library.h"
#include "shell/application.h"
#include "shell/commands.h"
#include "ui/client_area.h"
#include "ui/main_window.h"
#include "timed_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace orvantix::bench_ui;

namespace shell = orvantix::shell;
using Clock = std::chrono::steady_clock;

/// The recorded drag, as fractions of the picture band: a press a little above and left of the
/// middle, an unsteady hand going down and right to near the far corner, a wander back, and a
/// release.
std::vector<QPointF> recordedDrag() {
    std::vector<QPointF> path;
    constexpr int kEvents = 500;
    for (int i = 0; i < kEvents; ++i) {
        const double t = static_cast<double>(i) / (kEvents - 1);
        const double reach = t < 0.6 ? t / 0.6 : 1.0 - (t - 0.6) / 0.4 * 0.45;
        const double wobble = 0.012 * std::sin(t * 47.0);
        path.emplace_back(0.35 + 0.55 * reach + wobble, 0.3 + 0.6 * reach - wobble);
    }
    return path;
}

struct Figures {
    double mean = 0;
    double p99 = 0;
    double maximum = 0;
    /// Which event took longest (0 is the press, the last the release).
    std::size_t slowest = 0;
};

Figures summarise(std::vector<double> times) {
    Figures figures;
    figures.slowest = static_cast<std::size_t>(
        std::max_element(times.begin(), times.end()) - times.begin());
    std::sort(times.begin(), times.end());
    figures.mean = std::accumulate(times.begin(), times.end(), 0.0) / times.size();
    figures.p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    figures.maximum = times.back();
    return figures;
}

/// Replays the drag; `wholeView` repaints the whole client area after each event as well.
std::vector<double> replay(orvantix::ui::ClientArea& area, bool wholeView) {
    const QRect band = area.pictureBand();
    std::vector<double> times;
    const std::vector<QPointF> path = recordedDrag();
    for (std::size_t i = 0; i < path.size(); ++i) {
        const QPoint at(band.left() + static_cast<int>(path[i].x() * band.width()),
                        band.top() + static_cast<int>(path[i].y() * band.height()));
        const Clock::time_point start = Clock::now();
        if (i == 0)
            QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, at);
        else if (i + 1 == path.size())
            QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, at);
        else
            QTest::mouseMove(&area, at);
        if (wholeView) area.update();
        // Everything the event invalidated is painted before the clock stops.
        QCoreApplication::processEvents();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return times;
}

void report(const char* mode, const char* painting, const std::vector<double>& times) {
    const Figures f = summarise(times);
    std::printf("%-15s %-22s %4zu events  mean %6.3f ms  p99 %6.3f ms  max %6.3f ms (event %zu)\n",
                mode, painting, times.size(), f.mean, f.p99, f.maximum, f.slowest);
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
    // A window the size of a desktop screen's, so a whole-view repaint covers what it would.
    window.resize(1600, 1000);
    idle(200);
    application.command(shell::command::kOpen);
    idle(500);
    orvantix::ui::ClientArea& area = *window.clientArea();
    std::printf("%d x %d picture, %d x %d client area\n", application.picture().width(),
                application.picture().height(), area.width(), area.height());

    const struct {
        const char* name;
        int command;
    } modes[] = {{"Fit To Window", shell::command::kFitToWindow},
                 {"Original Size", shell::command::kOriginalSize}};
    for (const auto& mode : modes) {
        application.command(mode.command);
        idle(300);
        replay(area, false);  // warm-up: the fitted display copy, caches
        idle(100);
        report(mode.name, "strips (the editor)", replay(area, false));
        idle(100);
        report(mode.name, "whole view (reference)", replay(area, true));
        if (!application.flags().selectionExists) {
            std::fprintf(stderr, "the drag made no selection\n");
            return 1;
        }
    }
    window.setEvents(nullptr);
    return 0;
}
