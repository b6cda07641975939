#pragma once

namespace orvantix::shell {
class Application;
}

namespace orvantix::ui {

class MainWindow;
struct PictureDrawing;

/// Connects the main window to the application logic: commands, menu opening and highlighting,
/// tooltips, scroll bars, size changes and the close request go to the application; every
/// paint of the picture area goes through the application, which keeps the view geometry and
/// says what to draw. Both must outlive the binding.
class ApplicationBinding {
public:
    ApplicationBinding(MainWindow& window, shell::Application& application);
    ~ApplicationBinding();
    ApplicationBinding(const ApplicationBinding&) = delete;
    ApplicationBinding& operator=(const ApplicationBinding&) = delete;

    /// What the picture area shows at this paint. Each call is a paint: the application
    /// updates its view geometry from the window's frame.
    PictureDrawing paint();

private:
    MainWindow& m_window;
    shell::Application& m_application;
    /// Set once the application has agreed to close: it takes no further calls.
    bool m_closed = false;
};

}  // namespace orvantix::ui
