#pragma once

#include "document/image.h"
#include "document/progress.h"

namespace orvantix::enhance::transcription {

/// Auto noise reduction as a plain, sequential transcription of its definition: one pixel and
/// one channel after another, every neighbourhood read from the float image as it stands. It is
/// the yardstick the fast `autoNoiseReduction` must match byte for byte; use that one.
void autoNoiseReduction(Image& picture, ProgressSink& progress);

}  // namespace orvantix::enhance::transcription
