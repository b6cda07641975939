#pragma once

#include "document/command_code.h"
#include "document/history.h"
#include "document/interface_flags.h"
#include "document/picture_buffers.h"
#include "document/picture_reader.h"
#include "enhance/grey_sepia/grey_sepia.h"
#include "files/batch_engine.h"
#include "files/configuration.h"
#include "files/data_folder.h"
#include "files/dialog_values.h"
#include "files/settings_form.h"
#include "geometry/resize_form.h"
#include "geometry/view_geometry.h"
#include "imagelib/loader/image_library.h"
#include "shell/commands.h"
#include "shell/document_session.h"
#include "shell/folder_list.h"
#include "shell/magnifying_glass.h"
#include "shell/platform.h"
#include "shell/print_frame_state.h"
#include "shell/progress_window.h"
#include "shell/selection.h"
#include "shell/status_texts.h"
#include "shell/view_paint.h"
#include "shell/view_state.h"
#include "shell/window_events.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace orvantix::shell {

using ViewMode = geometry::ViewMode;
using ScrollRequest = geometry::ScrollRequest;

/// Where the application finds its files.
struct ApplicationSetup {
    /// The folder of the two data files, as files::settleDataFolder settled it at start-up.
    std::filesystem::path dataFolder;
    /// The folder libOrvantix is loaded from (the executable's folder in the editor).
    std::filesystem::path libraryFolder;
};

/// The main window's application logic, without any toolkit: it owns the one instance of every
/// piece of program state (picture buffers, history, interface flags, view mode, data files'
/// values, folder list, the loaded image library) and reacts to what the platform forwards:
/// start-up, size changes, commands, menu opening and highlighting, tooltip requests and the
/// close request. It reaches the screen only through `Platform`.
///
/// Single-threaded: every call comes from the platform's UI thread and runs to completion.
class Application final : public WindowEvents {
public:
    /// `platform` must outlive the application. Nothing happens until start().
    Application(Platform& platform, ApplicationSetup setup);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // ---- what the platform forwards ----------------------------------------------------------

    /// The creation steps: empty history and default Undo/Redo texts, the library loaded (its
    /// failures reported in "DLL" boxes; start-up goes on), the state of an empty window, both
    /// data files checked and read, toolbar and status bar built, scroll bars hidden, and the
    /// stored window placement applied (which shows the window).
    void start();

    /// The client area changed size (toolbar, picture and status bar included, in pixels); also
    /// call it when scroll bars appear or disappear. Lays out the status parts, puts the texts
    /// back, sets the scroll ranges at original size, computes the view geometry for the new
    /// size and rebuilds the toolbar.
    void layout(int clientWidth, int clientHeight) override;
    /// The window has moved: the view geometry follows its frame on the screen.
    void windowMoved() override;

    /// Runs a command of the main window (menu item, toolbar button or key). Returns false when
    /// `number` is not one of its commands (the platform's default handling). A command that
    /// runs out of memory stops with a message; it never throws. Afterwards every command's
    /// availability is shown again.
    bool command(int number) override;

    /// Any popup menu is about to open: every command's availability is shown again.
    void menuAboutToOpen() override;

    /// Whether the command can be used now, by its row's rule, from the application's state.
    /// Menu item, toolbar button and keys all follow it. Unknown numbers are unavailable.
    bool commandAvailable(int number) const;
    /// A menu item (or a popup title, with a number below 200) is highlighted: menu help in
    /// status part 0.
    void menuItemHighlighted(int number) override;
    /// The tooltip of the toolbar button `number`.
    std::string toolbarTooltip(int number) const override;

    /// What a paint of the picture area draws: the picture on display, fitted or at the drawing
    /// origin of the view geometry (paintState()). Reads only; the geometry is kept current by
    /// whatever changes it.
    ViewDrawing paint() const override;

    /// A scroll bar of the original-size view was used; `thumbPosition` is read for
    /// ThumbReleased only. When the position changes, the view geometry follows it and the
    /// view is scrolled through the platform.
    void scroll(Orientation orientation, ScrollRequest request, int thumbPosition) override;
    /// The wheel at original size: each line step is one line request of that bar, so bar and
    /// picture move together; in fit mode there is nothing to scroll.
    void wheel(Orientation orientation, int lineSteps) override;

    /// The left button and the pointer over the picture: the selection rectangle (stretched,
    /// resized by its handles, moved), with the pointer kept on the picture while the button is
    /// down. Ignored until a picture has been opened.
    void mousePressed(MouseButton button, geometry::Point client) override;
    void mouseMoved(geometry::Point client) override;
    void mouseReleased(MouseButton button, geometry::Point client) override;

    /// The first dropped file is opened as Open would open it (after the save-changes
    /// question); the others are ignored, as only one picture is open at a time.
    void filesDropped(const std::vector<std::string>& paths) override;

    /// Opens `path` as if the user had chosen it in the Open dialog: the save-changes question,
    /// then reading, the folder list and the view of a new picture. A file that cannot be read
    /// is reported and changes nothing.
    void openFile(const std::string& path);

    /// The user asks to close the main window (the window's close button, or Exit through
    /// Platform::closeMainWindow). Offers to save an unsaved picture and to empty the clipboard,
    /// stores the window placement and shuts the library down. Returns false when the user
    /// chose to keep the program running; after true, the platform destroys the window and
    /// ends the event loop, and no further call may be made.
    bool closeRequested() override;

    // ---- what the platform draws and asks ----------------------------------------------------

    /// The picture on display (the original while View Original Image is on); empty when no
    /// picture is open.
    const Image& picture() const { return m_document.buffers.working(); }
    ViewMode viewMode() const { return m_view.mode; }
    /// CW and CH of the last layout: the view's width and height in client pixels.
    int viewWidth() const { return m_view.viewWidth; }
    int viewHeight() const { return m_view.viewHeight; }
    /// TB: the toolbar's window height + 1, where the picture area starts.
    int toolbarBottom() const { return m_view.toolbarBottom; }
    /// Sx and Sy: the scroll positions at original size.
    int horizontalScroll() const { return m_view.horizontalScroll; }
    int verticalScroll() const { return m_view.verticalScroll; }

    const InterfaceFlags& flags() const { return m_flags; }
    /// The view geometry of the picture on display, as the next paint draws it.
    const ViewPaintState& paintState() const { return m_view.geometry; }
    /// The selection rectangle, its drags and its committed rectangle.
    const Selection& selection() const { return m_selection; }

    const History& history() const { return m_document.history; }
    const PictureBuffers& buffers() const { return m_document.buffers; }
    const std::string& currentFilePath() const { return m_document.filePath; }
    const std::string& currentFileTitle() const { return m_document.fileTitle; }
    int currentFileType() const { return m_document.fileType; }
    /// The folder list of the last Open; null before it and after Close.
    const FolderList* folderList() const { return m_folderList ? &*m_folderList : nullptr; }
    const files::Configuration& configuration() const { return m_configuration; }
    const files::DialogValues& dialogValues() const { return m_dialogValues; }
    const std::string& saveSuffix() const { return m_document.saveSuffix; }
    /// The library's entry points; each is null when it could not be resolved.
    const ImageLibrary& library() const { return m_libraryLoader.library(); }

private:
    // The registry names each command's handler.
    friend std::span<const CommandRow> commandRows();

    enum class PromptResult { Proceed, Stop };
    enum class BrowseStep { Previous, Next, First, Last };

    bool dispatch(int number);
    /// Reads the dialog values file again before a dialog that edits it opens.
    void rereadDialogValues(const files::DataFolder& dataFolder);
    void recoverFromMemoryShortage();

    // Interface refresh.
    /// The toolbar's buttons, then every command's availability (see refreshCommandStates).
    void rebuildToolbar();
    /// Shows every command's availability (menu items, buttons and keys alike).
    void refreshCommandStates();
    bool availableBy(Availability rule) const;
    /// In fit mode, whether the glass would show the picture larger than the view does: the
    /// picture is shown smaller than it is, at the current layout.
    bool magnifierUseful() const;
    /// Shows the text of the picture on display (its size among it). Every change of that
    /// picture writes it, so the view geometry is computed here too.
    void writePictureText(PictureTextForm form);
    void clearSelectionStatus();
    void resetSelectionAndFrame();
    /// The Undo and Redo items' texts naming `named`'s commands, with their mnemonics.
    void setEditMenuLabels(const EditMenuCodes& named);
    void refreshViewMode();
    void applyScrollRanges(int clientWidth, int clientHeight);
    void hideScrollBars();
    /// Computes the view geometry (paintState()) from the picture on display, the view mode,
    /// the layout, the scroll positions and Platform::windowFrame(). Call it whenever one of
    /// them changes (the edited picture brought back in place of the original included), before
    /// anything paints or converts a point.
    /// Fit mode: the fit scale, and the display rectangle with that scale, which is also the
    /// magnifier rectangle (the magnifier rule compares the picture with it).
    /// Original size: a scroll position on an axis where the picture is centred goes back to 0,
    /// its bar with it; then the drawing origin, the display rectangle with its margins and
    /// centring, the whole window as the magnifier rectangle, and a scale of 1.
    void updateViewGeometry();

    // Commands.
    void fitToWindow();
    void originalSize();
    void viewOriginalImage();
    void viewModifiedImage();
    void showComparedPicture(PictureTextForm form);
    void revert();
    void undo();
    void redo();
    /// The common frame of a picture-changing command; `operation` returns false when it
    /// failed (having said why), which leaves the picture, history and flags as they were.
    void runPictureCommand(CommandCode code, const std::function<bool()>& operation);
    /// The end every recorded command shares, dialog commands included: the Undo label for
    /// `code`, the Save As suffix, the selection and frame forgotten, the tools and compare
    /// enabled, the picture marked modified and the interface shown accordingly.
    void finishPictureCommand(CommandCode code);
    void autoBalance();
    void autoNoiseReduction();
    void blackAndWhite();
    void rotate(bool left);
    void rotateLeft() { rotate(true); }
    void rotateRight() { rotate(false); }

    // Resize.
    void resize();
    /// Scales the working picture to `target` with the stored resize method, laying the window
    /// out again and, at original size, refreshing the view; nothing when the size is the same.
    /// Returns false after saying why when it could not (the picture is then unchanged). The
    /// resize command and the crop to a print frame both end here.
    bool resizeWorkingPicture(geometry::PictureSize target);
    /// Takes the Resize dialog's settings and writes the dialog values file, saying so when the
    /// file could not be written.
    void storeResizeSettings(const geometry::ResizeSettings& settings);

    // Manual Balance: the dialog shows each slider release in the view; OK keeps the result as
    // one history step, Cancel puts the picture back and leaves none.
    void manualBalance();
    /// Takes the dialog's five switches and writes the dialog values file, saying so when the
    /// file could not be written.
    void storeBalanceSwitches(const files::ManualBalanceSwitches& switches);

    // The mouse on the picture and the selection.
    bool mouseReachesPicture();
    void bringEditedPictureBack();
    SelectionView selectionView() const;
    /// Where the pointer is kept while the button is down: the picture as the window-to-image
    /// conversion places it, in client pixels (right and bottom exclusive).
    geometry::Rect pointerArea() const;
    void selectionPressed(geometry::Point client);
    void selectionMoved(geometry::Point client);
    void selectionReleased(geometry::Point client);
    /// Repaints the strips under the contour as it was drawn and as it is now.
    void refreshSelectedRectangle();
    /// Repaints the eight handle squares.
    void refreshSelectionPoints();
    /// What is drawn over the picture from the next paint on.
    void refreshOverlay();
    void appendSelectionOverlay(Overlay& overlay);
    void showViewCursor(CursorShape shape);
    void select();
    void crop();
    /// Cuts the working picture to `rect`; false after saying why when it could not (the
    /// picture is then unchanged). The selection crop and the frame crop both end here.
    bool cropWorkingPicture(const InclusiveRect& rect);

    // Manual Noise Reduction: the dialog previews each slider release in the view; OK keeps
    // the last result as one history step, Cancel puts the picture back and leaves none.
    void manualNoiseReduction();

    // Printing and the magnifying glass.
    void print();
    void toggleMagnifyingGlass();
    /// Closes the glass if it is shown and releases its button.
    void closeMagnifyingGlass();
    /// Makes the glass, if shown, follow the picture and view again.
    void refreshMagnifyingGlass();
    /// After a layout: the glass follows the view's new scale and place, or closes.
    void magnifyingGlassFollowsView();

    // Print frames.
    /// Print_3x5, Print_4x6 or Print Custom Size (`number`): the view fitted, the frame placed.
    void printSizeCommand(int number);
    void print3x5() { printSizeCommand(command::kPrint3x5); }
    void print4x6() { printSizeCommand(command::kPrint4x6); }
    void printCustomSize() { printSizeCommand(command::kPrintCustomSize); }
    /// The frame placed afresh, at its largest, in the other orientation.
    void rotateSelection();
    /// Crop while a frame is shown: the picture cut to the frame, then scaled to the print's
    /// length at the printing resolution when the settings ask for it.
    void cropToPrintFrame();
    /// A left press while a frame is shown: within the tolerance of the frame it starts a drag.
    void pressOnPrintFrame(geometry::Point client);
    /// A mouse move while a frame is shown: the cursor, the drag in progress, the status text.
    void moveOverPrintFrame(geometry::Point client);
    /// A left release while a frame is shown: the drag ends.
    void releaseOverPrintFrame();
    void placePrintFrame();
    void drawPrintFrame();
    void refreshPrintFrame();
    /// Adds the frame's dotted outline while a frame is shown.
    void appendPrintFrameOverlay(Overlay& overlay) const;
    void setPrintFrameCursor(geometry::Point client);
    void showPrintFrameStatus();

    // Red Eye Correction.
    /// Arms the pick (the cross cursor and a hint in the status bar); nothing is recorded yet.
    void redEyeCorrection();
    /// The armed pick's release point: a click (not a drag) corrects the pupil there as one
    /// history step and ends the pick; a click that finds no red says so, records nothing and
    /// leaves the pick armed.
    void pickRedEye(geometry::Point client);
    /// Ends the pick without correcting (Escape, another command).
    void leaveRedEyePick();

    /// The red-eye pick is armed, or a selection (or its drag) or a print frame is shown.
    bool mouseToolActive() const;
    /// Escape: leaves the red-eye pick (taking back the step it recorded), else ends any drag
    /// and takes the selection or print frame away.
    void leaveMouseTool();

    // Clipboard, help and About.
    void copy();
    void helpTopics();
    void about();

    // Opening and browsing.
    PromptResult saveChangesPrompt();
    void open();
    void openChosenFile(const std::string& chosenPath);
    void browse(BrowseStep step);
    void previous() { browse(BrowseStep::Previous); }
    void next() { browse(BrowseStep::Next); }
    void first() { browse(BrowseStep::First); }
    void last() { browse(BrowseStep::Last); }
    void closePicture();
    void exit() { m_platform.closeMainWindow(); }
    void resetViewForNewPicture();
    void takeLoadedPicture(PictureRead read);
    void reportUnreadable(const std::string& path, const std::string& reason);
    void showDialogError(const FileDialogResult& result);

    // Batch Processing.
    void batchProcessing();
    /// Shows a picture the batch has just processed, taken over as the working image, at once.
    void showBatchPicture(const files::BatchFileResult& file, Image&& picture);

    // Settings.
    void settings();

    // Save As.
    /// Shows the Save dialog and writes the working image; true when a file was written.
    bool saveAs();
    void saveAsCommand();

    bool hasPicture() const { return m_document.hasPicture(); }

    Platform& m_platform;
    ApplicationSetup m_setup;
    ImageLibraryLoader m_libraryLoader;

    DocumentSession m_document;
    InterfaceFlags m_flags;
    ProgressWindow m_progress{m_platform, m_flags};
    enhance::ToneToggle m_toneToggle;

    files::Configuration m_configuration;
    files::DialogValues m_dialogValues;
    /// The resolution box the Settings dialog's user entered last, kept from one dialog to the
    /// next.
    files::ResolutionFocus m_resolutionFocus = files::ResolutionFocus::None;

    ViewState m_view;
    PrintFrameState m_printFrame;
    MagnifyingGlass m_magnifier{m_document.buffers, m_view.geometry,
                                [this] { rebuildToolbar(); }};
    Selection m_selection;
    /// Where the left button last went down.
    geometry::Point m_pressPoint;
    /// The shape last asked of the platform for the view.
    CursorShape m_viewCursor = CursorShape::Arrow;

    int m_saveFilterIndex = 1;
    /// The folder of the last file opened or saved: where Open starts when no picture is open.
    std::string m_lastFolder;
    std::optional<FolderList> m_folderList;
    std::string m_pictureText;
    /// The Resize dialog's active size field, kept from one use of the dialog to the next.
    std::optional<geometry::ResizeField> m_resizeActiveField;
};

}  // namespace orvantix::shell
