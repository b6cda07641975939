#pragma once

#include <cstdint>

#include "document/image.h"
#include "document/progress.h"

namespace orvantix::enhance::transcription {

/// Red-eye correction as a plain transcription of its definition: every growth pass scans the
/// whole search window. The yardstick for `correctRedEye` (same contract); use that one.
void correctRedEye(Image& picture, std::int32_t seedColumn, std::int32_t seedRow, ProgressSink& progress);

}  // namespace orvantix::enhance::transcription
