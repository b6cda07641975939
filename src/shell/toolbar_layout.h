#pragma once

#include <span>

namespace orvantix::shell {

/// One of the toolbar's 40 slots: the command of a button (0 for a separator) and the 0-based
/// index of its cell in the image strip.
struct ToolbarSlot {
    int command = 0;
    int image = 0;
};

/// The 40 slots in order, separators included. Each button's enabled rule is the ButtonRule of
/// its command in the command table.
std::span<const ToolbarSlot> toolbarSlots();

}  // namespace orvantix::shell
