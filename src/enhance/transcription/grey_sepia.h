#pragma once

#include "document/image.h"
#include "document/progress.h"

namespace orvantix::enhance::transcription {

/// Plain transcriptions of grey and sepia, one pixel at a time on one thread, kept to prove the
/// fast paths give the same bytes and the same progress.
void convertToGrey(Image& image, ProgressSink& progress);
void convertToSepia(Image& image, ProgressSink& progress);

}  // namespace orvantix::enhance::transcription
