// Tools / Manual Noise Reduction in the real main window and application logic (run it under
// QT_QPA_PLATFORM=offscreen, in a scratch folder: the editor keeps its data files and this
// program its picture in the current directory).
//   bench_ui_manual_noise_timing <width> <height> <position>...
//       writes a photo-like <width> x <height> picture (smooth shading, edges and noise), opens
//       it, opens the dialog and reports the precomputation (its length, how often its bar
//       moved and the longest wait between two moves), then releases the slider at each
//       <position> in turn and reports the time from the release until the main view has
//       painted the result, and finally the peak memory of the dialog per pixel (the peak
//       resident size over what it was before the dialog opened).
#include "imagelib/loader/image_library.h"
#include "shell/application.h"
#include "shell/commands.h"
#include "ui/client_area.h"
#include "ui/editor_dialogs.h"
#include "ui/main_window.h"
#include "timed_window.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace orvantix::bench_ui;

namespace shell = orvantix::shell;
using Clock = std::chrono::steady_clock;

/// CPU time of every thread of this process so far, in milliseconds: on a loaded machine it
/// says what the wall-clock times would be without the other processes.
double processCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

double milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

/// A picture with the parts noise reduction cares about: smooth shading, hard edges, noise.
void writePhotoLike(const std::filesystem::path& file, int width, int height) {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << width << ' ' << height << "\n255\n";
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    std::uint32_t state = 2463534242u;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const double shade = 90 + 60 * std::sin(x * 0.004) * std::cos(y * 0.003);
            const bool inside = ((x / 400) + (y / 300)) % 3 == 0;
            const int noise = static_cast<int>(state % 25) - 12;
            for (int c = 0; c < 3; ++c) {
                const double level = shade + (inside ? 50 : 0) + 15 * c + noise;
                row[static_cast<std::size_t>(x) * 3 + c] =
                    static_cast<unsigned char>(std::clamp(level, 0.0, 255.0));
            }
        }
        out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size()));
    }
}

/// Peak resident size of this process so far, in bytes.
double peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) * 1024.0;
    return 0;
}

/// Notes each finished paint of the picture area and the picture revision it showed.
class PaintWatcher : public QObject {
public:
    explicit PaintWatcher(const shell::Application& application) : m_application(application) {}
    std::uint64_t paintedRevision = 0;
    int paints = 0;
    /// When the last paint started and how long it took (the fitted copy is made there).
    Clock::time_point paintStarted;
    double paintMilliseconds = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_inside) return false;
        m_inside = true;
        paintStarted = Clock::now();
        watched->event(event);
        m_inside = false;
        paintMilliseconds = milliseconds(paintStarted, Clock::now());
        paintedRevision = m_application.buffers().workingRevision();
        ++paints;
        return true;
    }

private:
    const shell::Application& m_application;
    bool m_inside = false;
};

template <typename Condition>
void waitFor(Condition condition) {
    while (!condition()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <width> <height> <position>...\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    std::vector<int> positions;
    for (int i = 3; i < argc; ++i) positions.push_back(std::atoi(argv[i]));
    const std::filesystem::path picture = std::filesystem::absolute("manual_noise_bench.ppm");
    writePhotoLike(picture, width, height);

    shell::ApplicationSetup setup;
    setup.dataFolder = std::filesystem::current_path();
    setup.libraryFolder = orvantix::executableFolder();
    TimedWindow window(picture.string());
    orvantix::ui::registerEditorDialogs(window);
    shell::Application application(window, setup);
    window.setEvents(&application);
    application.start();
    PaintWatcher watcher(application);
    window.clientArea()->installEventFilter(&watcher);
    application.command(shell::command::kOpen);
    waitFor([&] { return watcher.paints > 0 && watcher.paintedRevision == application.buffers().workingRevision(); });
    const double residentBefore = peakResidentBytes();
    const double pixels = static_cast<double>(width) * height;

    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) std::exit(1);
        const auto opened = Clock::now();
        const double cpuAtOpening = processCpuMilliseconds();
        auto* bar = dialog->findChild<QProgressBar*>(QStringLiteral("progress"));
        auto* waitText = dialog->findChild<QLabel*>(QStringLiteral("1105"));
        auto* slider = dialog->findChild<QSlider*>(QStringLiteral("1070"));
        std::vector<Clock::time_point> moves;
        QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
            if (value > 0) moves.push_back(Clock::now());
        });
        waitFor([&] { return waitText->isHidden() && bar->isHidden(); });
        const auto precomputed = Clock::now();
        double longestGap = moves.empty() ? 0 : milliseconds(opened, moves.front());
        for (std::size_t i = 1; i < moves.size(); ++i)
            longestGap = std::max(longestGap, milliseconds(moves[i - 1], moves[i]));
        const double seconds = milliseconds(opened, precomputed) / 1000;
        std::printf("precomputation %.0f ms (%.0f ms of CPU), bar moved %zu times (%.1f a second), "
                    "longest wait between moves %.0f ms\n",
                    seconds * 1000, processCpuMilliseconds() - cpuAtOpening, moves.size(),
                    static_cast<double>(moves.size()) / seconds, longestGap);

        std::vector<double> times;
        for (const int position : positions) {
            moves.clear();
            const std::uint64_t revision = application.buffers().workingRevision();
            const auto released = Clock::now();
            const double cpuAtRelease = processCpuMilliseconds();
            slider->setValue(position);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
            QCoreApplication::sendEvent(slider, &release);
            waitFor([&] { return watcher.paintedRevision > revision; });
            times.push_back(milliseconds(released, Clock::now()));
            std::printf("release at %d: view painted after %.1f ms (computed and shown after %.1f, "
                        "then the paint %.1f; bar moved %zu times; %.1f ms of CPU on all threads)\n",
                        position, times.back(), milliseconds(released, watcher.paintStarted),
                        watcher.paintMilliseconds, moves.size(), processCpuMilliseconds() - cpuAtRelease);
        }
        std::sort(times.begin(), times.end());
        if (!times.empty()) std::printf("median release to paint %.1f ms\n", times[times.size() / 2]);
        dialog->accept();
    });
    application.command(shell::command::kManualNoiseReduction);
    std::printf("peak memory of the dialog: %.1f bytes per pixel (%.0f MB over %.0f MB before)\n",
                (peakResidentBytes() - residentBefore) / pixels,
                (peakResidentBytes() - residentBefore) / 1048576, residentBefore / 1048576);
    window.setEvents(nullptr);
    std::filesystem::remove(picture);
    return 0;
}
