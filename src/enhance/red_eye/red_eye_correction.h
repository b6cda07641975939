#pragma once

#include <cstdint>

#include "document/image.h"
#include "document/progress.h"

namespace orvantix::enhance {

/// Red Eye Correction for one pupil: from the clicked pixel, grows the region of red pixels
/// uphill to the reddest one, grows it again downhill from there, checks that the click lies on
/// or within 6 pixels of that region, widens the region by 2 to 6 pixels, and replaces the red of
/// the region's pixels by the mean of their green and blue scaled so that the region's red share
/// matches that of the pixels around it.
///
/// `seedColumn` and `seedRow` are the clicked pixel, 1-based (column 1 is the leftmost, row 1
/// the top); points outside the picture count as the nearest edge pixel. `picture` is rewritten
/// in place; it stays as it was when the clicked pixel is not red enough, when the click is more
/// than 6 pixels from the grown region, or when the rectangle around the region holds no
/// surrounding pixel with some red (there is then no share to aim at). `progress` is opened with
/// step 10, advanced 10 times in a run that corrects (fewer when the click is refused) and
/// closed. Each growth step only looks at the pixels next to the previous step's additions, so a
/// click on a large red area costs time in proportion to its size; the bytes are those of the
/// window-scanning definition.
/// Returns whether a red area was found there and recoloured; false leaves the picture as it was.
bool correctRedEye(Image& picture, std::int32_t seedColumn, std::int32_t seedRow, ProgressSink& progress);

}  // namespace orvantix::enhance
