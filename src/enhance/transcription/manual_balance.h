#pragma once

#include "document/image.h"
#include "document/progress.h"
#include "enhance/balance/manual_balance.h"
#include "enhance/histogram/cut_levels.h"
#include "enhance/histogram/histogram.h"

namespace orvantix::enhance::transcription {

/// Plain transcriptions of the Manual Balance computations, one pixel at a time on one thread:
/// copy the base, then rewrite each pixel in place. Kept to prove the fast paths give the same
/// bytes and the same progress.
void rebalance(const Image& base, Image& working, const BalanceSliders& sliders, ProgressSink& progress);
void stretchDistribution(Image& picture, Distribution distribution, CutLevels cuts, ProgressSink& progress);

}  // namespace orvantix::enhance::transcription
