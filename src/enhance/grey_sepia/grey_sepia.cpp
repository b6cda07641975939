/*
 * Applies the grey or sepia effect row by row through toneRow, spreading the rows over threads
 * with forEachRow and reporting progress per row. blackAndWhite chooses the effect from the
 * toggle's result.
 */
#include "enhance/grey_sepia/grey_sepia.h"

#include "enhance/common/row_progress.h"
#include "enhance/grey_sepia/tone.h"

namespace orvantix::enhance {
namespace {

void applyTone(Image& image, ToneEffect effect, ProgressSink& progress) {
    if (image.empty()) return;
    // Empty images return before progress is opened. Each finished row advances progress by 100 /
    // height percent.
    progress.open(static_cast<float>(100.0 / image.height()));
    const auto width = static_cast<std::size_t>(image.width());
    forEachRow(image.height(), progress,
               [&image, effect, width](std::int32_t y) { toneRow(effect, image.row(y), width); });
    progress.close();
}

}  // namespace

void convertToGrey(Image& image, ProgressSink& progress) { applyTone(image, ToneEffect::Grey, progress); }

void convertToSepia(Image& image, ProgressSink& progress) { applyTone(image, ToneEffect::Sepia, progress); }

void blackAndWhite(Image& image, ToneToggle& toggle, ProgressSink& progress) {
    if (toggle.advance() == ToneToggle::Tone::Grey)
        convertToGrey(image, progress);
    else
        convertToSepia(image, progress);
}

}  // namespace orvantix::enhance
