#pragma once

#include "geometry/print_frame.h"

#include <string>

namespace orvantix::shell {

/// The print frame as the main window keeps it: the frame, the print size and Save As suffix
/// of the last print-size command (Rotate Selection places the frame again with them), and the
/// window frame as last drawn, whose strips the next refresh repaints.
struct PrintFrameState {
    geometry::PrintFrame frame;
    geometry::PrintSize size;
    std::string suffix;
    geometry::Rect drawn;

    /// Every frame coordinate 0; the print size and suffix stay for Rotate Selection.
    void forget() {
        frame.forget();
        drawn = {};
    }
};

}  // namespace orvantix::shell
