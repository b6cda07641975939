#pragma once

#include <cstdint>

namespace orvantix {

/// Every program-wide interface flag of the main window, plus the few view and selection values
/// the undo history records with each picture. One instance lives in the application object;
/// tests make their own.
///
/// Menu flags named `...Grey` are the values handed to the menu-enabling call (true greys the
/// item); flags named `...Enabled` decide the toolbar buttons at each rebuild (true enables).
/// The defaults are those of an empty window right after start-up. The per-level Undo and
/// Revert values live in the history's levels, not here.
struct InterfaceFlags {
    /// The picture has changed since it was loaded or saved (save prompt, status text).
    bool pictureModified = false;
    /// There is no working image: greys the menu items that need a picture.
    bool noPictureGrey = true;
    /// Picture-dependent toolbar buttons are enabled.
    bool toolsEnabled = false;
    /// View Original Image and View Modified Image greyed in the menu.
    bool compareGrey = true;
    /// View Original Image and View Modified Image buttons enabled.
    bool compareEnabled = false;
    /// Select greyed in the menu.
    bool selectGrey = true;
    /// Crop is greyed only when both crop grey flags are set.
    bool selectionCropGrey = true;
    /// Greys Crop (together with selectionCropGrey) and Rotate Selection.
    bool frameCropGrey = true;
    /// Crop button enabled when either crop enabled flag is set.
    bool selectionCropEnabled = false;
    /// Enables Crop and Rotate Selection buttons; a print frame is shown.
    bool frameCropEnabled = false;
    /// Redo greyed in the menu.
    bool redoGrey = true;
    /// Redo button enabled.
    bool redoEnabled = false;
    /// The next left-button release in the view applies red-eye correction.
    bool redEyePick = false;
    /// This run has put a picture on the clipboard (asked about at shutdown).
    bool clipboardUsed = false;

    /// Mouse moves stretch a new selection rectangle.
    bool drawing = false;
    /// A selection rectangle exists; its handles are hit-tested.
    bool selectionExists = false;
    /// A print frame is being dragged (press on the frame until release).
    bool frameDrag = false;
    /// The print frame is turned to the other orientation.
    bool frameOrientation = false;
    /// The view shows the picture at original size.
    bool originalSize = false;
    /// Original-size margin Mx: visible width minus picture width when the picture is narrower
    /// than the view, else 0 (pixels).
    std::int32_t marginX = 0;
    /// Original-size margin My: visible height minus picture height plus 57 when the picture is
    /// shorter than the view, else 0 (pixels).
    std::int32_t marginY = 0;
};

/// The part of the interface state that the undo history records with each picture and puts
/// back on Undo and Redo.
struct StateRecord {
    bool pictureModified = false;
    bool compareEnabled = false;
    bool selectionCropEnabled = false;
    bool frameCropEnabled = false;
    bool selectGrey = false;
    bool selectionCropGrey = false;
    bool frameCropGrey = false;
    bool drawing = false;
    bool selectionExists = false;
    bool frameDrag = false;
    bool frameOrientation = false;
    bool originalSize = false;
    bool noPictureGrey = false;
    bool redEyePick = false;
    bool toolsEnabled = false;
    std::int32_t marginX = 0;
    std::int32_t marginY = 0;

    /// The recorded values as they stand in `flags`.
    static StateRecord capture(const InterfaceFlags& flags);
    /// Writes the recorded values back into `flags`; the flags the record does not hold stay.
    void restoreInto(InterfaceFlags& flags) const;

    friend bool operator==(const StateRecord&, const StateRecord&) = default;
};

}  // namespace orvantix
