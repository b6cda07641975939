/*
 * Copies the eleven flags the undo history keeps between InterfaceFlags and a StateRecord, one
 * field at a time in each direction. redoEnabled and clipboardUsed are left out, so restoring a
 * record leaves them as they stand.
 */
#include "document/interface_flags.h"

namespace orvantix {

StateRecord StateRecord::capture(const InterfaceFlags& flags) {
    StateRecord record;
    record.pictureModified = flags.pictureModified;
    record.compareEnabled = flags.compareEnabled;
    record.selectionCropEnabled = flags.selectionCropEnabled;
    record.frameCropEnabled = flags.frameCropEnabled;
    record.drawing = flags.drawing;
    record.selectionExists = flags.selectionExists;
    record.frameDrag = flags.frameDrag;
    record.frameOrientation = flags.frameOrientation;
    record.originalSize = flags.originalSize;
    record.redEyePick = flags.redEyePick;
    record.toolsEnabled = flags.toolsEnabled;
    return record;
}

// This must name the same fields as capture(), or a restored state would differ from the recorded
// one.
void StateRecord::restoreInto(InterfaceFlags& flags) const {
    flags.pictureModified = pictureModified;
    flags.compareEnabled = compareEnabled;
    flags.selectionCropEnabled = selectionCropEnabled;
    flags.frameCropEnabled = frameCropEnabled;
    flags.drawing = drawing;
    flags.selectionExists = selectionExists;
    flags.frameDrag = frameDrag;
    flags.frameOrientation = frameOrientation;
    flags.originalSize = originalSize;
    flags.redEyePick = redEyePick;
    flags.toolsEnabled = toolsEnabled;
}

}  // namespace orvantix
