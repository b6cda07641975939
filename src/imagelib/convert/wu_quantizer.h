#pragma once

#include "convert/image_view.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orvantix::imagelib {

/// A palette colour in floating point, so that refinement can move it by less than a level.
struct PaletteColour {
    std::array<double, 3> rgb{};
};

/// Xiaolin Wu's variance-minimising box cut on a 32-level-per-channel histogram of `rgb`: at
/// most `colours` colours, each the mean of the pixels of its box. Deterministic.
std::vector<PaletteColour> wuPalette(const ImageView& rgb, int colours);

}  // namespace orvantix::imagelib
