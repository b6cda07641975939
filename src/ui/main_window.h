#pragma once

#include "geometry/view_geometry.h"
#include "shell/platform.h"
#include "ui/help_window.h"
#include "ui/progress_indicator.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QScrollBar;
class QShortcut;

namespace orvantix::ui {

class ClientArea;

/// What the main window reports to the application. Unset handlers are not called.
struct MainWindowHandlers {
    /// A menu item, toolbar button or accelerator sent a command number.
    std::function<void(int command)> command;
    /// A popup menu of the menu bar is about to open (the menu-enabling step).
    std::function<void()> menuAboutToOpen;
    /// A menu item is highlighted (its command number), or 0 for a popup's own title and for a
    /// menu that closes.
    std::function<void(int command)> menuItemHighlighted;
    /// The window is asked to close; false keeps it open.
    std::function<bool()> closeRequested;
    /// The tooltip of the toolbar button that sends `command`; unset gives the string-table tip.
    std::function<std::string(int command)> toolbarTooltip;
    /// A scroll bar request; `thumb` is the released thumb's position.
    std::function<void(shell::Orientation, geometry::ScrollRequest, int thumb)> scroll;
    /// The client area has a new width and height.
    std::function<void(int width, int height)> clientResized;
};

/// The editor's main window: the menu bar, the client area (toolbar, picture, status bar) and
/// the two scroll bars beside and below it. It is the platform of the application logic: it
/// shows what the application asks for and reports the user's actions through the handlers,
/// deciding nothing itself.
class MainWindow : public QMainWindow, public shell::Platform {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void setHandlers(MainWindowHandlers handlers);

    ClientArea* clientArea() const { return m_clientArea; }
    /// The menu item of `command`, or null.
    QAction* menuAction(int command) const;
    /// The toolbar's buttons and separators as last built.
    QList<QAction*> toolbarActions() const;
    QScrollBar* scrollBar(shell::Orientation orientation) const;
    /// The keyboard shortcuts: key sequence text ("Ctrl+O", "Left", "Alt+/") to command.
    std::map<QString, int> accelerators() const;

    /// The window as the view's paint formulas see it.
    geometry::WindowFrame windowFrame() const;
    /// The current override cursor shape.
    shell::CursorShape cursorShape() const { return m_cursor; }

    // ---- shell::Platform --------------------------------------------------------------------
    shell::MessageAnswer messageBox(const std::string& text, const std::string& caption,
                                    shell::MessageButtons buttons,
                                    shell::MessageIcon icon) override;
    shell::FileDialogResult openFileDialog(const shell::FileDialogRequest& request) override;
    shell::FileDialogResult saveFileDialog(const shell::FileDialogRequest& request) override;
    shell::CursorShape setCursor(shell::CursorShape shape) override;
    void setCaption(const std::string& caption) override;
    void setMenuItemText(int command, const std::string& text) override;
    void setMenuItemEnabled(int command, bool enabled) override;
    void rebuildToolbar(const std::vector<shell::ToolbarButton>& buttons) override;
    int toolbarHeight() const override;
    void setStatusParts(const std::array<int, 3>& rightEdges) override;
    void setStatusText(int part, const std::string& text) override;
    void setStatusBarVisible(bool visible) override;
    int statusBarHeight() const override;
    void invalidateView() override;
    void scrollView(int dx, int dy) override;
    void setScrollBarVisible(shell::Orientation orientation, bool visible) override;
    void setScrollBar(shell::Orientation orientation, const shell::ScrollBarState& state) override;
    void openProgressBar(shell::ProgressPlacement placement) override;
    void setProgressBarPosition(int position) override;
    void closeProgressBar() override;
    bool copyToClipboard(const Image& picture) override;
    void clearClipboard() override;
    void showHelp(const std::filesystem::path& helpFile) override;
    shell::WindowPlacement windowPlacement() const override;
    void applyWindowPlacement(const shell::WindowPlacement& placement) override;
    void closeMainWindow() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void buildAccelerators();
    void buildScrollBars(QWidget* central);
    void sendCommand(int command);
    void highlight(int command);
    void scrollRequested(shell::Orientation orientation, int action);
    /// Width and height the window manager's frame adds around the window (0 while unknown).
    QSize frameExtra() const;
    void fitPendingOuterSize();

    MainWindowHandlers m_handlers;
    ClientArea* m_clientArea = nullptr;
    QScrollBar* m_horizontalBar = nullptr;
    QScrollBar* m_verticalBar = nullptr;
    std::map<int, QAction*> m_menuActions;
    std::map<int, QString> m_shortcutLabels;
    std::vector<QShortcut*> m_shortcuts;
    std::vector<QPointer<QAction>> m_toolbarActions;
    std::unique_ptr<ProgressIndicator> m_progress;
    QPointer<HelpWindow> m_help;
    shell::CursorShape m_cursor = shell::CursorShape::Normal;
    /// The outer size a placement asked for while the frame was still unknown.
    QSize m_pendingOuterSize;
};

}  // namespace orvantix::ui
