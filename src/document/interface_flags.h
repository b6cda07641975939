#pragma once

#include <cstdint>

namespace orvantix {

/// Every program-wide interface flag of the main window, plus the few view and selection values
/// the undo history records with each picture. One instance lives in the application object;
/// tests make their own.
///
/// Which commands can be used is read from these and the rest of the application's state when
/// the interface refreshes; no flag stores a menu item's greying. The defaults are those of an
/// empty window right after start-up. The per-level Undo and Revert values live in the
/// history's levels, not here.
struct InterfaceFlags {
    /// The picture has changed since it was loaded or saved (save prompt, status text).
    bool pictureModified = false;
    /// A picture is shown as the tools left it (the selection's contour is drawn).
    bool toolsEnabled = false;
    /// The picture has an edited version to compare with its original.
    bool compareEnabled = false;
    /// A selection that Crop can cut to is committed.
    bool selectionCropEnabled = false;
    /// A print frame is shown: Crop cuts to it, Rotate Selection turns it.
    bool frameCropEnabled = false;
    /// The history holds a step to redo.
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
};

/// The part of the interface state that the undo history records with each picture and puts
/// back on Undo and Redo.
struct StateRecord {
    bool pictureModified = false;
    bool compareEnabled = false;
    bool selectionCropEnabled = false;
    bool frameCropEnabled = false;
    bool drawing = false;
    bool selectionExists = false;
    bool frameDrag = false;
    bool frameOrientation = false;
    bool originalSize = false;
    bool redEyePick = false;
    bool toolsEnabled = false;

    /// The recorded values as they stand in `flags`.
    static StateRecord capture(const InterfaceFlags& flags);
    /// Writes the recorded values back into `flags`; the flags the record does not hold stay.
    void restoreInto(InterfaceFlags& flags) const;

    friend bool operator==(const StateRecord&, const StateRecord&) = default;
};

}  // namespace orvantix
