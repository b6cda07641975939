#pragma once

// What the editor's timing programs share: the real main window with its Open dialog
// answered, an idle loop that lets the window settle, and the median of a run's times.

#include "ui/main_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace orvantix::bench_ui {

/// The main window with its Open dialog answered by a fixed path; a message box fails the run
/// (a message means the run is not what it claims to time).
class TimedWindow : public ui::MainWindow {
public:
    explicit TimedWindow(std::string path) : m_path(std::move(path)) {}

    shell::FileDialogResult openFileDialog(const shell::FileDialogRequest&) override {
        shell::FileDialogResult result;
        result.outcome = shell::FileDialogResult::Outcome::Chosen;
        result.path = m_path;
        return result;
    }
    shell::MessageAnswer messageBox(const std::string& text, const std::string&, shell::MessageButtons,
                                    shell::MessageIcon) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
        std::exit(1);
    }

private:
    std::string m_path;
};

/// Runs the event loop for `milliseconds`, so that the window settles between timed events.
inline void idle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

inline double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    return times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

}  // namespace orvantix::bench_ui
