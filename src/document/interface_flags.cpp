#include "document/interface_flags.h"

namespace orvantix {

StateRecord StateRecord::capture(const InterfaceFlags& flags) {
    StateRecord record;
    record.pictureModified = flags.pictureModified;
    record.compareEnabled = flags.compareEnabled;
    record.selectionCropEnabled = flags.selectionCropEnabled;
    record.frameCropEnabled = flags.frameCropEnabled;
    record.selectGrey = flags.selectGrey;
    record.selectionCropGrey = flags.selectionCropGrey;
    record.frameCropGrey = flags.frameCropGrey;
    record.drawing = flags.drawing;
    record.selectionExists = flags.selectionExists;
    record.frameDrag = flags.frameDrag;
    record.frameOrientation = flags.frameOrientation;
    record.originalSize = flags.originalSize;
    record.noPictureGrey = flags.noPictureGrey;
    record.redEyePick = flags.redEyePick;
    record.toolsEnabled = flags.toolsEnabled;
    record.marginX = flags.marginX;
    record.marginY = flags.marginY;
    return record;
}

void StateRecord::restoreInto(InterfaceFlags& flags) const {
    flags.pictureModified = pictureModified;
    flags.compareEnabled = compareEnabled;
    flags.selectionCropEnabled = selectionCropEnabled;
    flags.frameCropEnabled = frameCropEnabled;
    flags.selectGrey = selectGrey;
    flags.selectionCropGrey = selectionCropGrey;
    flags.frameCropGrey = frameCropGrey;
    flags.drawing = drawing;
    flags.selectionExists = selectionExists;
    flags.frameDrag = frameDrag;
    flags.frameOrientation = frameOrientation;
    flags.originalSize = originalSize;
    flags.noPictureGrey = noPictureGrey;
    flags.redEyePick = redEyePick;
    flags.toolsEnabled = toolsEnabled;
    flags.marginX = marginX;
    flags.marginY = marginY;
}

}  // namespace orvantix
