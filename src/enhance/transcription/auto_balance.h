#pragma once

#include "document/image.h"
#include "document/progress.h"
#include "enhance/histogram/cut_levels.h"

namespace orvantix::enhance::transcription {

/// Plain transcriptions of Auto Balance, one pixel at a time in buffer order on one thread,
/// kept to prove the fast path gives the same bytes and the same progress.

/// The whole command: fraction histogram, cut levels, stretch.
void autoBalance(Image& image, ProgressSink& progress);

/// The brightness stretch alone; advances once per row. Coinciding cut levels leave the pixels.
void stretchBrightness(Image& image, CutLevels cuts, ProgressSink& progress);

}  // namespace orvantix::enhance::transcription
