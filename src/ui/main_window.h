#pragma once

#include "geometry/view_geometry.h"
#include "shell/platform.h"
#include "shell/window_events.h"
#include "ui/help_window.h"
#include "ui/progress_indicator.h"
#include "ui/tool_window.h"

#include <QAction>
#include <QMainWindow>
#include <QImage>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QPrinter;
class QScrollBar;

namespace orvantix::ui {

class ClientArea;

/// Shows the modal dialog of one kind, owned by `owner`, bound to `form` (whose concrete class
/// the kind names).
using DialogFactory = std::function<shell::DialogOutcome(QWidget* owner, shell::DialogForm& form)>;

/// The editor's main window: the menu bar, the client area (toolbar, picture, status bar) and
/// the two scroll bars beside and below it. It is the platform of the application logic: it
/// shows what the application asks for and reports the user's actions to its WindowEvents,
/// deciding nothing itself.
class MainWindow : public QMainWindow, public shell::Platform {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    /// Where the user's actions go; null stops them. Once the events have agreed to close the
    /// window, nothing more is reported.
    void setEvents(shell::WindowEvents* events);
    /// The dialog shown for `kind`; runDialog() fails for a kind without one.
    void registerDialog(shell::DialogKind kind, DialogFactory factory);

    ClientArea* clientArea() const { return m_clientArea; }
    /// The one action of `command`, shared by its menu item, its toolbar button and its keys;
    /// null for a number the registry does not hold.
    QAction* commandAction(int command) const;
    /// The toolbar's buttons and separators.
    QList<QAction*> toolbarActions() const;
    QScrollBar* scrollBar(shell::Orientation orientation) const;
    /// The keys: key sequence text ("Ctrl+O", "Left", "Alt+/") to command.
    std::map<QString, int> accelerators() const;
    /// The tool window while it is shown, else null.
    ToolWindow* toolWindow() const { return m_toolWindow; }

    /// Whether the wait cursor is up.
    bool waiting() const { return m_waitDepth > 0; }

    // ---- shell::Platform --------------------------------------------------------------------
    shell::MessageAnswer messageBox(const std::string& text, const std::string& caption,
                                    shell::MessageButtons buttons,
                                    shell::MessageIcon icon) override;
    shell::FileDialogResult openFileDialog(const shell::FileDialogRequest& request) override;
    shell::FileDialogResult saveFileDialog(const shell::FileDialogRequest& request) override;
    shell::DialogOutcome runDialog(shell::DialogForm& form) override;
    void beginWait() override;
    void endWait() override;
    void setViewCursor(shell::CursorShape shape) override;
    void confinePointer(const geometry::Rect& area) override;
    void releasePointer() override;
    void setCaption(const std::string& caption) override;
    void setMenuItemText(int command, const std::string& text) override;
    void setMenuItemEnabled(int command, bool enabled) override;
    void rebuildToolbar(const std::vector<shell::ToolbarButton>& buttons) override;
    int toolbarHeight() const override;
    geometry::WindowFrame windowFrame() const override;
    void setStatusParts(const std::array<int, 3>& rightEdges) override;
    void setStatusText(int part, const std::string& text) override;
    void setStatusBarVisible(bool visible) override;
    int statusBarHeight() const override;
    void invalidateView() override;
    void repaintNow() override;
    void invalidateArea(const geometry::Rect& area) override;
    void setOverlay(const shell::Overlay& overlay) override;
    void scrollView(int dx, int dy) override;
    void setScrollBarVisible(shell::Orientation orientation, bool visible) override;
    void setScrollBar(shell::Orientation orientation, const shell::ScrollBarState& state) override;
    void openProgressBar(shell::ProgressPlacement placement) override;
    void setProgressBarPosition(int position) override;
    void closeProgressBar() override;
    bool copyToClipboard(const Image& picture) override;
    void clearOwnClipboardPicture() override;
    shell::PrintResult print(const shell::PrintJob& job) override;
    void showHelp(const std::string& page) override;
    shell::WindowPlacement windowPlacement() const override;
    void applyWindowPlacement(const shell::WindowPlacement& placement) override;
    void openToolWindow(shell::ToolWindowModel& model, const geometry::Rect& clientFrame) override;
    void refreshToolWindow() override;
    void placeToolWindow(const geometry::Rect& screenFrame) override;
    void closeToolWindow() override;
    void closeMainWindow() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolbar();
    void buildScrollBars(QWidget* central);
    void connectClientArea();
    void sendCommand(int command);
    void scrollRequested(shell::Orientation orientation, int action);
    /// Width and height the window manager's frame adds around the window (0 while unknown).
    QSize frameExtra() const;
    /// True while the window is neither maximised, minimised nor full screen.
    bool inNormalState() const;
    void fitPendingOuterSize();
    /// Notes the outer frame while the window stands in its normal state at its own size.
    void rememberNormalFrame();

    shell::WindowEvents* m_events = nullptr;
    std::map<shell::DialogKind, DialogFactory> m_dialogs;
    ClientArea* m_clientArea = nullptr;
    QScrollBar* m_horizontalBar = nullptr;
    QScrollBar* m_verticalBar = nullptr;
    std::map<int, QAction*> m_actions;
    std::unique_ptr<ProgressIndicator> m_progress;
    QPointer<HelpWindow> m_help;
    QPointer<ToolWindow> m_toolWindow;
    /// Kept for the whole run, so the print dialog reopens with the printer and settings chosen
    /// last.
    std::unique_ptr<QPrinter> m_printer;
    /// The picture last put on the clipboard (shared, not copied).
    QImage m_clipboardPicture;
    int m_waitDepth = 0;
    /// The outer size a placement asked for while the frame was still unknown, or while the
    /// window was shown maximised or minimised: fitted once the window is normal and framed.
    QSize m_pendingOuterSize;
    /// The outer frame of the window in its normal state: the placement applied, then the frame
    /// last seen normal. What the placement stores while the window is maximised or minimised,
    /// so ending maximised never changes the numbers.
    QRect m_normalFrame;
};

}  // namespace orvantix::ui
