#pragma once

#include "document/image.h"
#include "files/message_box_request.h"
#include "geometry/view_geometry.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvantix::shell {

/// Buttons and icon of a message box: the same as the forms of `files` ask for.
using files::MessageButtons;
using files::MessageIcon;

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
    /// The folder the dialog shows first when `initialPath` is empty; empty: the platform's
    /// default.
    std::string initialFolder;
    /// Open dialog only: the user may choose several existing files of one folder.
    bool multipleFiles = false;
};

/// How a file dialog ended.
struct FileDialogResult {
    enum class Outcome { Chosen, Cancelled, Failed };
    Outcome outcome = Outcome::Cancelled;
    /// The full path the user chose (Chosen only), exactly as typed or picked: a save dialog
    /// does not add or change the extension.
    std::string path;
    /// Chosen only: every file chosen, as full paths (`path` is the first); one for a dialog
    /// without `multipleFiles`.
    std::vector<std::string> paths;
    /// 1-based index of the filter selected when the dialog closed (Chosen only).
    int filterIndex = 1;
    /// Failed only: the nearest common-dialog error code (never 0) and its readable text.
    int errorCode = 0;
    std::string errorText;
};

/// The pointer's shape over the picture area. The wait cursor is not one of them: it covers the
/// whole application for as long as a WaitCursor lives, whatever shape the view asked for.
enum class CursorShape {
    Arrow,
    SizeHorizontal,    ///< left and right edges
    SizeVertical,      ///< top and bottom edges
    SizeDiagonalDown,  ///< top-left and bottom-right corners
    SizeDiagonalUp,    ///< top-right and bottom-left corners
    SizeAll,           ///< moving a whole rectangle
    Cross,             ///< picking a point (red eye)
};

/// A colour of the overlay.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// A one-pixel line of the overlay from `from` to `to`, both ends included, in client pixels.
/// A dotted line sets every other pixel, starting with the first.
struct OverlayLine {
    enum class Style { Solid, Dotted };
    geometry::Point from;
    geometry::Point to;
    Rgb colour;
    Style style = Style::Solid;
    friend bool operator==(const OverlayLine&, const OverlayLine&) = default;
};

/// A filled rectangle of the overlay in client pixels (right and bottom exclusive).
struct OverlayBox {
    geometry::Rect area;
    Rgb colour;
    friend bool operator==(const OverlayBox&, const OverlayBox&) = default;
};

/// What is drawn over the picture (the selection contour and handles, the print frame): boxes
/// first, then lines, in order.
struct Overlay {
    std::vector<OverlayBox> boxes;
    std::vector<OverlayLine> lines;
    bool empty() const { return boxes.empty() && lines.empty(); }
    friend bool operator==(const Overlay&, const Overlay&) = default;
};

/// The kinds of modal dialog the Qt layer knows how to show.
enum class DialogKind { About, Settings, Resize, BatchProcessing, ManualBalance, ManualNoiseReduction };

/// The logic of a modal dialog: its values, field checks and linkage, without widgets. Each kind
/// has one concrete form class; the Qt layer shows the dialog of `kind()` and binds its widgets
/// to that class, and the form decides everything the widgets show and accept.
class DialogForm {
public:
    virtual ~DialogForm() = default;
    virtual DialogKind kind() const = 0;
};

/// How a modal dialog ended. Failed: the platform has no dialog for the form's kind, or could
/// not show it.
enum class DialogOutcome { Accepted, Cancelled, Failed };

/// A print of the picture: one picture pixel per printer dot, at the top-left of the printable
/// area, under the document name.
struct PrintJob {
    const Image* picture = nullptr;
    std::string documentName;
};

struct PrintResult {
    enum class Outcome {
        Printed,
        /// The user closed the print dialog without printing.
        Cancelled,
        /// The chosen printer could not be opened for a job.
        NoPrinter,
        /// The printer's paint device cannot draw images.
        CannotDrawImages,
        /// The page was drawn but the job could not be finished.
        PageFailed,
    };
    Outcome outcome = Outcome::Cancelled;
};

/// What the small captioned tool window (the magnifying glass) shows at a paint, in the
/// coordinates of its own picture area (below its caption strip).
struct ToolWindowDrawing {
    /// Fill the whole area with white before drawing.
    bool clearToWhite = false;
    /// Null: nothing is drawn.
    const Image* picture = nullptr;
    /// Where the whole picture is stretched to; only the part inside the area is drawn.
    geometry::Rect target;
};

/// The logic of the tool window, without widgets: the platform reports what the user does to the
/// window and asks it what to show.
class ToolWindowModel {
public:
    virtual ~ToolWindowModel() = default;
    virtual std::string caption() const = 0;
    /// The slider along the bottom edge: range 0 to 100, page 5, a tick every 5.
    virtual int sliderPosition() const = 0;
    virtual void sliderMoved(int position) = 0;
    /// The window was moved or resized; `frame` is its outer rectangle in screen pixels.
    virtual void frameChanged(const geometry::Rect& frame) = 0;
    virtual ToolWindowDrawing drawing() = 0;
    /// The user closed the window; the platform has already destroyed it.
    virtual void closedByUser() = 0;
};

/// One toolbar slot's state (its image and tooltip are the command's own, from the registry). A
/// separator has command 0; its other fields are ignored.
struct ToolbarButton {
    int command = 0;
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
    /// The Open dialog, one existing file (several with `multipleFiles`); it hides the
    /// read-only choice.
    virtual FileDialogResult openFileDialog(const FileDialogRequest& request) = 0;
    /// The Save dialog. It neither asks about replacing a file nor adds an extension: the
    /// application settles the final name first and asks about that.
    virtual FileDialogResult saveFileDialog(const FileDialogRequest& request) = 0;
    /// Shows the modal dialog of `form.kind()`, owned by the main window, bound to `form`.
    virtual DialogOutcome runDialog(DialogForm& form) = 0;

    // ---- main window -------------------------------------------------------------------------

    /// The wait cursor over the whole application, from beginWait() to the matching endWait();
    /// calls nest. Use WaitCursor rather than calling these directly.
    virtual void beginWait() = 0;
    virtual void endWait() = 0;
    /// The pointer's shape over the picture area (when no wait cursor is shown).
    virtual void setViewCursor(CursorShape shape) = 0;
    /// While the left button is down: keeps the pointer inside `area` (client pixels, right and
    /// bottom exclusive), so every position reported meanwhile lies inside it.
    virtual void confinePointer(const geometry::Rect& area) = 0;
    /// Lets the pointer go anywhere again.
    virtual void releasePointer() = 0;
    virtual void setCaption(const std::string& caption) = 0;
    /// Sets the text of a menu item, given without its shortcut label ("Undo (Auto Balance)").
    virtual void setMenuItemText(int command, const std::string& text) = 0;
    virtual void setMenuItemEnabled(int command, bool enabled) = 0;
    /// Replaces every toolbar button by `buttons`, in order (40 slots with separators).
    virtual void rebuildToolbar(const std::vector<ToolbarButton>& buttons) = 0;
    /// The toolbar's window height in pixels; the view starts one pixel below it (30 here).
    virtual int toolbarHeight() const = 0;
    /// The main window as the view formulas see it now: its frame rectangle in screen pixels,
    /// the client area's height, and the toolbar's and status bar's window heights (the status
    /// bar's whether or not it is shown).
    virtual geometry::WindowFrame windowFrame() const = 0;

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
    /// Paints the whole main window (menu bar, toolbar, picture and status bar) at once, without
    /// waiting for the event loop: a long command that shows each step (the batch shows every
    /// picture it writes) calls it after invalidateView(), and first to clear what a closed
    /// dialog left on the screen.
    virtual void repaintNow() = 0;
    /// Schedules a repaint of `area` only (client pixels, right and bottom exclusive): the
    /// picture and the overlay are drawn again inside it.
    virtual void invalidateArea(const geometry::Rect& area) = 0;
    /// Replaces what is drawn over the picture from the next paint on.
    virtual void setOverlay(const Overlay& overlay) = 0;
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

    /// Puts a copy of `picture` on the clipboard as an image other programs paste; false when
    /// that failed.
    virtual bool copyToClipboard(const Image& picture) = 0;
    /// Empties the clipboard, but only while it still holds the picture copyToClipboard put
    /// there: what another program has put there since is left alone.
    virtual void clearOwnClipboardPicture() = 0;
    /// The print dialog (the printers of the system and printing to a file, opened with the
    /// printer and settings chosen last in this run), then the print of `job`.
    virtual PrintResult print(const PrintJob& job) = 0;
    /// Shows the help window at `page`, a page of the help compiled into the program
    /// ("index.html" is the contents), without taking the focus; failures are ignored.
    virtual void showHelp(const std::string& page) = 0;
    /// The main window's current placement, and applying one (this also shows the window).
    virtual WindowPlacement windowPlacement() const = 0;
    virtual void applyWindowPlacement(const WindowPlacement& placement) = 0;
    /// Opens the tool window inside the main window at `clientFrame` (client pixels) and
    /// keeps it until closeToolWindow() or the user closes it. `model` must outlive it.
    virtual void openToolWindow(ToolWindowModel& model, const geometry::Rect& clientFrame) = 0;
    /// Asks the tool window's model again what to show, and repaints it.
    virtual void refreshToolWindow() = 0;
    /// Moves the tool window, if shown, so that its outer rectangle is `screenFrame` (screen
    /// pixels), kept wholly inside the client area; its model hears the frame it got.
    virtual void placeToolWindow(const geometry::Rect& screenFrame) = 0;
    /// Destroys the tool window, if shown, without calling its model.
    virtual void closeToolWindow() = 0;
    /// Asks the main window to close: the platform then calls Application::closeRequested()
    /// and, when that agrees, ends the event loop.
    virtual void closeMainWindow() = 0;
};

}  // namespace orvantix::shell
