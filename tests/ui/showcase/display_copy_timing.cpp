// Times the fit-mode display copy on large pictures: the first scaling, a repaint that reuses
// the copy, a repaint after the picture changed (scaled again), and Qt's smooth scaling of the
// full picture for comparison. Run: build/bin/orvantix_ui_display_timing
#include "ui/display_copy.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <utility>

int main() {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    const QSize view(620, 388);
    for (const auto& [width, height] : {std::pair{2560, 1600}, std::pair{5640, 3172}}) {
        orvantix::Image picture = orvantix::Image::allocate(width, height);
        for (std::size_t i = 0; i < picture.byteCount(); ++i) {
            picture.data()[i] = static_cast<std::uint8_t>(i * 7 + i / 4099);
        }
        orvantix::ui::DisplayCopy copy;
        const auto t0 = Clock::now();
        copy.scaled(picture, 1, view);
        const auto t1 = Clock::now();
        copy.scaled(picture, 1, view);
        const auto t2 = Clock::now();
        copy.scaled(picture, 2, view);
        const auto t3 = Clock::now();
        const QImage direct = orvantix::ui::wrapPicture(picture).scaled(
            view, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const auto t4 = Clock::now();
        std::printf("%dx%d to %dx%d: first %.1f ms, reused %.3f ms, after a change %.1f ms, "
                    "Qt smooth scaling of the full picture %.1f ms\n",
                    width, height, view.width(), view.height(), ms(t0, t1), ms(t1, t2),
                    ms(t2, t3), ms(t3, t4));
    }
    return 0;
}
