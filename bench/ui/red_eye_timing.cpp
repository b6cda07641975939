// How long Red Eye Correction takes from the click on the pupil until the fitted view has been
// repainted with the corrected picture, in the real main window and application logic (run it
// under QT_QPA_PLATFORM=offscreen).
//   bench_ui_red_eye_timing <runs> [width height]
// The picture is made here: photo-like (smooth shading with grain and a face-coloured oval)
// with a red pupil of radius 40 in the middle, 5184 x 3456 (18 megapixels) unless given. Each
// run arms the pick (Tools / Red Eye Correction, not timed), sends the press and release to the
// picture area, waits for the paint, and takes the correction back with Undo (not timed). Each
// line of output is one run in milliseconds; the last two give the median and the mean.
// Run it in a scratch folder: the editor keeps its two data files in the current directory.
#include "imagelib/loader/image_library.h"
#include "shell/application.h"
#include "shell/commands.h"
#include "ui/client_area.h"
#include "ui/main_window.h"
#include "timed_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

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
namespace geometry = orvantix::geometry;

/// Counts the paints of the picture area that drew a picture, once each has ended.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_inside) return false;
        m_inside = true;
        static_cast<QObject*>(watched)->event(event);
        m_inside = false;
        ++paints;
        return true;
    }

private:
    bool m_inside = false;
};

void waitForPaint(const int& paints, int before) {
    while (paints == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

/// A binary PPM of a photo-like picture with a red pupil of radius 40 at its centre.
void writePicture(const std::filesystem::path& file, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
    unsigned seed = 12345;
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int grain = static_cast<int>((seed >> 16) % 9) - 4;
            const double dx = (x - cx) / (width * 0.25);
            const double dy = (y - cy) / (height * 0.35);
            const bool face = dx * dx + dy * dy < 1.0;
            const double r = std::hypot(x - cx, y - cy);
            int red = face ? 180 : 60 + 80 * y / height;
            int green = face ? 135 : 90 + 60 * x / width;
            int blue = face ? 115 : 140;
            if (r <= 40.0) {
                red = 190 + static_cast<int>(20 * (1.0 - r / 40.0));
                green = 45;
                blue = 40;
            } else if (r <= 60.0) {
                red = green = blue = 60;  // the iris
            }
            unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = static_cast<unsigned char>(std::clamp(red + grain, 0, 255));
            p[1] = static_cast<unsigned char>(std::clamp(green + grain, 0, 255));
            p[2] = static_cast<unsigned char>(std::clamp(blue + grain, 0, 255));
        }
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << width << ' ' << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
}

void sendMouse(QWidget* widget, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s <runs> [width height]\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const int width = argc == 4 ? std::atoi(argv[2]) : 5184;
    const int height = argc == 4 ? std::atoi(argv[3]) : 3456;
    const std::filesystem::path picture = std::filesystem::current_path() / "red_eye_timing.ppm";
    writePicture(picture, width, height);

    shell::ApplicationSetup setup;
    setup.dataFolder = std::filesystem::current_path();
    setup.libraryFolder = orvantix::executableFolder();
    TimedWindow window(picture.string());
    shell::Application application(window, setup);
    window.setEvents(&application);
    application.start();
    idle(300);
    PaintCounter counter;
    QWidget* area = window.clientArea();
    area->installEventFilter(&counter);
    application.command(shell::command::kOpen);
    waitForPaint(counter.paints, 0);
    idle(200);

    // The pupil's centre on the screen, as the fitted view shows it.
    const geometry::PictureMapping& view = application.paintState().mapping;
    const geometry::Point centre = view.toWindow(width / 2 + 1, height / 2 + 1);
    const QPoint pupil(centre.x, centre.y);
    const geometry::PicturePoint seed = view.toPicture(centre);
    std::printf("%d x %d, click at (%d, %d): pixel (%d, %d)\n", width, height, pupil.x(), pupil.y(),
                seed.column, seed.row);

    std::vector<double> times;
    for (int run = 0; run <= runs; ++run) {
        application.command(shell::command::kRedEyeCorrection);
        idle(100);
        const orvantix::Image before = application.picture().copy();
        const int paints = counter.paints;
        const auto start = std::chrono::steady_clock::now();
        sendMouse(area, QEvent::MouseButtonPress, pupil);
        sendMouse(area, QEvent::MouseButtonRelease, pupil);
        const auto corrected = std::chrono::steady_clock::now();
        waitForPaint(counter.paints, paints);
        const auto end = std::chrono::steady_clock::now();
        if (application.picture() == before) {
            std::fprintf(stderr, "the click corrected nothing\n");
            return 1;
        }
        application.command(shell::command::kUndo);
        idle(100);
        if (run == 0) continue;  // warm-up
        const auto ms = [](auto from, auto to) {
            return std::chrono::duration<double, std::milli>(to - from).count();
        };
        times.push_back(ms(start, end));
        std::printf("click to repainted view %.2f ms (correction and view refresh %.2f, then paint %.2f)\n",
                    times.back(), ms(start, corrected), ms(corrected, end));
    }
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    const double median =
        times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
    double total = 0;
    for (const double time : times) total += time;
    std::printf("median %.2f ms over %zu runs\n", median, times.size());
    std::printf("mean %.2f ms\n", total / static_cast<double>(times.size()));
    window.setEvents(nullptr);
    std::filesystem::remove(picture);
    return 0;
}
