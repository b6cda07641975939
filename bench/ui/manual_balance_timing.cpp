// How long a Manual Balance slider release takes until the main view has painted the new
// picture, in the real main window, dialog and application logic (run it under
// QT_QPA_PLATFORM=offscreen or a virtual X display, in a scratch folder: the editor keeps its
// data files, and this program its picture, in the current directory).
//   bench_ui_manual_balance_timing <width> <height> <runs>
//       makes a photo-like picture of that size (smooth light and colour, edges, fine grain),
//       opens it, opens Tools / Manual Balance and releases each slider <runs> times (plus one
//       warm-up), alternating between two values so that every release computes. Prints each
//       time in milliseconds from the release until the fitted picture has been painted, and
//       the median per slider.
#include "imagelib/loader/image_library.h"
#include "shell/application.h"
#include "shell/commands.h"
#include "ui/client_area.h"
#include "ui/editor_dialogs.h"
#include "ui/main_window.h"
#include "timed_window.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace orvantix::bench_ui;

namespace shell = orvantix::shell;
using Clock = std::chrono::steady_clock;

/// Counts the finished paints of the picture area that drew a picture.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(const shell::Application& application) : m_application(application) {}
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_inside) return false;
        m_inside = true;
        watched->event(event);
        m_inside = false;
        if (!m_application.picture().empty()) ++paints;
        return true;
    }

private:
    const shell::Application& m_application;
    bool m_inside = false;
};

/// Smooth light and colour across the frame, a few hard edges and a fine grain, as a photo has.
void writePhotoLike(const std::filesystem::path& file, int width, int height) {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << width << ' ' << height << "\n255\n";
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    std::uint32_t grain = 2463534242u;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            grain ^= grain << 13;
            grain ^= grain >> 17;
            grain ^= grain << 5;
            const double u = static_cast<double>(x) / width;
            const double v = static_cast<double>(y) / height;
            const double light = 0.55 + 0.35 * std::sin(3.1 * u + 1.3) * std::cos(2.3 * v);
            const bool edge = ((x / 173) + (y / 211)) % 5 == 0;
            const int noise = static_cast<int>(grain % 13) - 6;
            const auto channel = [&](double tint) {
                const double value = 255.0 * light * tint * (edge ? 0.6 : 1.0) + noise;
                return static_cast<unsigned char>(std::clamp(value, 0.0, 255.0));
            };
            unsigned char* p = &row[static_cast<std::size_t>(x) * 3];
            p[0] = channel(0.85 + 0.15 * u);
            p[1] = channel(0.75 + 0.2 * v);
            p[2] = channel(0.6 + 0.3 * (1 - u));
        }
        out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size()));
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <width> <height> <runs>\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const int runs = std::max(1, std::atoi(argv[3]));
    const std::filesystem::path picture =
        std::filesystem::absolute("balance_" + std::to_string(width) + "x" + std::to_string(height) + ".ppm");
    if (!std::filesystem::exists(picture)) writePhotoLike(picture, width, height);

    shell::ApplicationSetup setup;
    setup.dataFolder = std::filesystem::current_path();
    setup.libraryFolder = orvantix::executableFolder();
    TimedWindow window(picture.string());
    orvantix::ui::registerEditorDialogs(window);
    shell::Application application(window, setup);
    window.setEvents(&application);
    application.start();
    application.command(shell::command::kOpen);

    PaintCounter counter(application);
    window.clientArea()->installEventFilter(&counter);
    const auto waitForPaint = [&](int before) {
        while (counter.paints == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    waitForPaint(0);

    struct Slider {
        const char* name;
        const char* id;
        int first;
        int second;
    };
    const Slider sliders[] = {{"brightness", "1061", 20, 21},
                              {"saturation", "1073", 30, 31},
                              {"contrast", "1062", 25, 26},
                              {"dark area", "1063", 40, 41}};
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) std::exit(3);
        for (const Slider& slider : sliders) {
            auto* widget = dialog->findChild<QSlider*>(QLatin1String(slider.id));
            std::vector<double> times;
            for (int run = 0; run <= runs; ++run) {
                widget->setSliderDown(true);
                widget->setValue(run % 2 == 0 ? slider.first : slider.second);
                QCoreApplication::processEvents();
                const int paintsBefore = counter.paints;
                const auto start = Clock::now();
                widget->setSliderDown(false);
                waitForPaint(paintsBefore);
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                if (run > 0) times.push_back(ms);
            }
            // Back to 0, so that the next slider is timed alone.
            widget->setSliderDown(true);
            widget->setValue(0);
            widget->setSliderDown(false);
            std::printf("%s:", slider.name);
            for (const double time : times) std::printf(" %.1f", time);
            std::printf("  median %.1f ms (%dx%d)\n", median(times), width, height);
        }
        dialog->findChild<QPushButton*>(QStringLiteral("2"))->click();
    });
    application.command(shell::command::kManualBalance);
    window.setEvents(nullptr);
    return 0;
}
