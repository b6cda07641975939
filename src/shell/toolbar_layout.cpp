/*
 * Holds the toolbar layout in one static table, so the span returned always views the same 40
 * slots, ten lines of four.
 */
#include "shell/toolbar_layout.h"

#include "shell/command_ids.h"

namespace orvantix::shell {

std::span<const ToolbarSlot> toolbarSlots() {
    using namespace command;
    // Four slots a line.
    static const ToolbarSlot slots[] = {
        {kPrevious, 1}, {kNext, 2}, {0, 0}, {0, 0},
        {kOpen, 3}, {kSaveAs, 4}, {kPrint, 5}, {kRevert, 6},
        {kUndo, 7}, {kRedo, 8}, {0, 0}, {0, 0},
        {kFitToWindow, 9}, {kOriginalSize, 10}, {kViewOriginalImage, 11}, {kViewModifiedImage, 12},
        {0, 0}, {0, 0}, {kMagnifyingGlass, 13}, {0, 0},
        {0, 0}, {kRotateLeft, 14}, {kRotateRight, 15}, {kAutoBalance, 16},
        {kManualBalance, 17}, {kAutoNoiseReduction, 18},
        {kManualNoiseReduction, 19}, {kBlackAndWhite, 20},
        {kResize, 21}, {kRedEyeCorrection, 22}, {kCrop, 23}, {0, 0},
        {0, 0}, {kSelect, 24}, {0, 0}, {0, 0},
        {kPrint3x5, 25}, {kPrint4x6, 26}, {kPrintCustomSize, 27}, {kRotateSelection, 28},
    };
    return slots;
}

}  // namespace orvantix::shell
