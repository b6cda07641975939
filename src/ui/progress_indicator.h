#pragma once

#include "shell/platform.h"

#include <QPointer>
#include <QProgressBar>

namespace orvantix::ui {

class StatusBar;

/// The progress bar of long operations: inside status part 2 in fit mode, or centred over the
/// client area with a larger empty bar behind it as a frame when the status bar is hidden.
/// Positions are drawn at once, since no events are processed while the work runs.
class ProgressIndicator {
public:
    /// Both widgets must outlive the indicator.
    ProgressIndicator(QWidget& clientArea, StatusBar& statusBar)
        : m_clientArea(clientArea), m_statusBar(statusBar) {}
    ~ProgressIndicator();

    ProgressIndicator(const ProgressIndicator&) = delete;
    ProgressIndicator& operator=(const ProgressIndicator&) = delete;

    /// Shows a bar at position 0, replacing one already shown.
    void open(shell::ProgressPlacement placement);
    /// Moves the bar; positions above 100 show as full, below 0 as empty.
    void setPosition(int position);
    void close();

    /// The bar currently shown, or null.
    QProgressBar* bar() const { return m_bar; }

private:
    QWidget& m_clientArea;
    StatusBar& m_statusBar;
    QPointer<QProgressBar> m_bar;
    QPointer<QProgressBar> m_frame;
};

}  // namespace orvantix::ui
