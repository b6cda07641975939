#pragma once

#include "document/image.h"
#include "document/progress.h"
#include "enhance/histogram/cut_levels.h"

namespace orvantix::enhance {

/// Auto Balance: finds the dark and bright cut levels of the brightness distribution and
/// stretches every pixel's brightness linearly between them, scaling its three channels by one
/// common factor so the pixel keeps its colour balance. Rewrites `image` in place.
/// Progress: opened with step 100 / (height + 2), advanced once before and once after the
/// histogram and once per row, then closed. An empty picture is left alone, the sink untouched.
/// A picture whose cut levels coincide is left as it was (the stretch would divide by zero).
void autoBalance(Image& image, ProgressSink& progress);

/// 255 / (bright - dark) rounded to single precision.
float stretchFactor(CutLevels cuts);

/// The brightness stretch between `cuts`: a pixel with channel sum s > 0 gets the factor
/// k = (1 - 3 dark / s) x stretchFactor(cuts), rounded to single precision, and each channel c
/// becomes nearest(c x k) clamped to 0..255; black pixels stay black. Advances `progress` once
/// per row without opening or closing it. Coinciding cut levels leave the pixels as they are.
void stretchBrightness(Image& image, CutLevels cuts, ProgressSink& progress);

}  // namespace orvantix::enhance
