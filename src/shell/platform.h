#pragma once

#include "document/image.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvantix::shell {

/// Buttons of a message box.
enum class MessageButtons { Ok, YesNo, YesNoCancel };

/// Icon of a message box.
enum class MessageIcon { None, Information, Warning, Error, Question };

/// The button the user pressed. Closing the box with the window's close button answers
/// Cancel for YesNoCancel, No for YesNo and Ok for Ok.
enum class MessageAnswer { Ok, Yes, No, Cancel };

/// One entry of a file dialog's type filter, e.g. {"PNG Files (*.PNG)", "*.PNG;"}. The pattern
/// is a list of globs separated by ';' (blanks around them are not part of the globs).
struct FileFilter {
    std::string description;
    std::string pattern;
};

/// What a file dialog is asked to show.
struct FileDialogRequest {
    std::vector<FileFilter> filters;
    /// 1-based index of the filter selected when the dialog opens.
    int selectedFilter = 1;
    /// The file-name field's initial text: a full path, possibly without extension, or empty.
    std::string initialPath;
};

/// How a file dialog ended.
struct FileDialogResult {
    enum class Outcome { Chosen, Cancelled, Failed };
    Outcome outcome = Outcome::Cancelled;
    /// The full path the user chose (Chosen only), exactly as typed or picked: a save dialog
    /// does not add or change the extension.
    std::string path;
    /// 1-based index of the filter selected when the dialog closed (Chosen only).
    int filterIndex = 1;
    /// Failed only: the nearest common-dialog error code (never 0) and its readable text.
    int errorCode = 0;
    std::string errorText;
};

enum class CursorShape { Normal, Wait };

/// One toolbar slot. A separator has command 0; its other fields are ignored.
struct ToolbarButton {
    int command = 0;
    /// 0-based index of the 16 x 15 cell in the toolbar image strip.
    int image = 0;
    bool enabled = false;
    /// Shown pressed (the magnifying glass while it is open).
    bool checked = false;

    bool isSeparator() const { return command == 0; }
};

enum class Orientation { Horizontal, Vertical };

/// A scroll bar's range, page and position, in picture pixels. A bar whose range does not
/// exceed its page is shown disabled rather than hidden.
struct ScrollBarState {
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
};

/// Where the progress bar appears: inside status part 2 (fit mode), or centred over the
/// picture area with a larger frame behind it (original size, when the status bar is hidden).
enum class ProgressPlacement { StatusBar, Centred };

/// The main window's normal (restored) frame rectangle in screen pixels and its show state.
/// Kept in the configuration file's placement record; the platform maps it to its own window.
struct WindowPlacement {
    /// 1 shown normally, 2 minimised, 3 maximised.
    int showCommand = 1;
    int left = 72;
    int top = 77;
    int right = 808;
    int bottom = 490;
};

/// Everything the application logic asks of the screen, the user and the desktop. The Qt layer
/// implements it for the real main window; tests implement it with a scripted fake. Every call
/// is made on the one UI thread, synchronously; none of them calls back into the application.
class Platform {
public:
    virtual ~Platform() = default;

    // ---- questions to the user ---------------------------------------------------------------

    /// A modal message box owned by the main window.
    virtual MessageAnswer messageBox(const std::string& text, const std::string& caption,
                                     MessageButtons buttons, MessageIcon icon) = 0;
    /// The Open dialog, one existing file; it hides the read-only choice.
    virtual FileDialogResult openFileDialog(const FileDialogRequest& request) = 0;
    /// The Save dialog; it asks before overwriting an existing file.
    virtual FileDialogResult saveFileDialog(const FileDialogRequest& request) = 0;

    // ---- main window -------------------------------------------------------------------------

    /// Makes `shape` the current cursor of the application and returns the shape it replaces.
    virtual CursorShape setCursor(CursorShape shape) = 0;
    virtual void setCaption(const std::string& caption) = 0;
    /// Sets the text of a menu item, given without its shortcut label ("Undo (Auto Balance)").
    virtual void setMenuItemText(int command, const std::string& text) = 0;
    virtual void setMenuItemEnabled(int command, bool enabled) = 0;
    /// Replaces every toolbar button by `buttons`, in order (40 slots with separators).
    virtual void rebuildToolbar(const std::vector<ToolbarButton>& buttons) = 0;
    /// The toolbar's window height in pixels; the view starts one pixel below it (30 here).
    virtual int toolbarHeight() const = 0;

    // ---- status bar --------------------------------------------------------------------------

    /// Sets the right edges of the three status parts, in client pixels.
    virtual void setStatusParts(const std::array<int, 3>& rightEdges) = 0;
    /// Sets the text of part 0, 1 or 2. Part 1 is drawn with a raised border.
    virtual void setStatusText(int part, const std::string& text) = 0;
    virtual void setStatusBarVisible(bool visible) = 0;
    /// The status bar's window height in pixels (whether or not it is visible).
    virtual int statusBarHeight() const = 0;

    // ---- picture area ------------------------------------------------------------------------

    /// Schedules a repaint of the whole client area, erasing the background.
    virtual void invalidateView() = 0;
    /// Scrolls the client area's pixels by (dx, dy), invalidates the uncovered strip and
    /// repaints it at once.
    virtual void scrollView(int dx, int dy) = 0;
    virtual void setScrollBarVisible(Orientation orientation, bool visible) = 0;
    virtual void setScrollBar(Orientation orientation, const ScrollBarState& state) = 0;

    // ---- progress bar ------------------------------------------------------------------------

    /// Creates the progress bar at position 0 on the range 0 to 100. Opening while one is shown
    /// replaces it.
    virtual void openProgressBar(ProgressPlacement placement) = 0;
    /// Moves the bar (positions above 100 show as full) and repaints it at once: no events are
    /// processed while a long operation runs.
    virtual void setProgressBarPosition(int position) = 0;
    virtual void closeProgressBar() = 0;

    // ---- desktop -----------------------------------------------------------------------------

    /// Puts a copy of `picture` on the clipboard as a bitmap; false when that failed.
    virtual bool copyToClipboard(const Image& picture) = 0;
    virtual void clearClipboard() = 0;
    /// Shows the help pages starting at `helpFile`; failures are ignored.
    virtual void showHelp(const std::filesystem::path& helpFile) = 0;
    /// The main window's current placement, and applying one (this also shows the window).
    virtual WindowPlacement windowPlacement() const = 0;
    virtual void applyWindowPlacement(const WindowPlacement& placement) = 0;
    /// Asks the main window to close: the platform then calls Application::closeRequested()
    /// and, when that agrees, ends the event loop.
    virtual void closeMainWindow() = 0;
};

}  // namespace orvantix::shell
