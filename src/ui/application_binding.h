#pragma once

#include "geometry/view_geometry.h"

namespace orvantix::shell {
class Application;
}

namespace orvantix::ui {

class MainWindow;
struct PictureDrawing;

/// Connects the main window to the application logic: commands, menu opening and highlighting,
/// tooltips, scroll bars, size changes and the close request go to the application; the
/// picture area draws what the application's view state says. Both must outlive the binding.
class ApplicationBinding {
public:
    ApplicationBinding(MainWindow& window, shell::Application& application);
    ~ApplicationBinding();
    ApplicationBinding(const ApplicationBinding&) = delete;
    ApplicationBinding& operator=(const ApplicationBinding&) = delete;

    /// What the picture area shows now.
    PictureDrawing drawing() const;

private:
    /// Fit mode, after the picture is drawn: the display rectangle from the previous paint's
    /// scale goes to the magnifier rule, and the scale is recomputed for the next paint.
    void afterFittedPaint();

    MainWindow& m_window;
    shell::Application& m_application;
    geometry::FitScale m_lastScale;
    /// Set once the application has agreed to close: it takes no further calls.
    bool m_closed = false;
};

}  // namespace orvantix::ui
