/*
 * Corrects a red eye around a clicked pixel. A region is grown uphill in red excess from the seed,
 * then regrown downhill from its strongest pixel. The result is refused if the click lies too far
 * away; otherwise the region is widened, and its red is replaced and rescaled to match the
 * surroundings. The three float arrays use 1-based coordinates: image holds the picture, region
 * the grown pixels (in the region when the stored red is nonzero), and fresh the pixels admitted
 * during the current pass. A full run advances progress ten times at ten percent each.
 */
#include "enhance/transcription/red_eye_correction.h"

#include <algorithm>
#include <cmath>

#include "enhance/common/float_image.h"
#include "enhance/red_eye/red_eye_rules.h"

namespace orvantix::enhance::transcription {

namespace {

using namespace red_eye;

struct Window {
    std::int32_t x1, x2, y1, y2;
};

// The three arrays, addressed by 1-based column and row.
class Arrays {
public:
    explicit Arrays(const Image& picture)
        : image(rawFloatImage(picture)),
          region(picture.width(), picture.height()),
          fresh(picture.width(), picture.height()),
          width(picture.width()),
          height(picture.height()) {}

    static float& at(FloatImage& array, int channel, std::int32_t i, std::int32_t j) {
        return array.at(channel, i - 1, j - 1);
    }
    bool inRegion(std::int32_t i, std::int32_t j) { return at(region, 0, i, j) != 0.0f; }
    double excessOf(FloatImage& array, std::int32_t i, std::int32_t j) {
        return excess(at(array, 0, i, j), at(array, 1, i, j), at(array, 2, i, j));
    }
    void copyPixel(FloatImage& from, FloatImage& to, std::int32_t i, std::int32_t j) {
        for (int c = 0; c < 3; ++c) at(to, c, i, j) = at(from, c, i, j);
    }

    FloatImage image;
    FloatImage region;
    FloatImage fresh;
    std::int32_t width;
    std::int32_t height;
};

// Gives a 5 x 5 box centred on (x, y), clipped to 1..width and 1..height.
Window windowAround(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    return {std::max(1, x - 2), std::min(width, x + 2), std::max(1, y - 2), std::min(height, y + 2)};
}

void admit(Arrays& a, Window& w, std::int32_t i, std::int32_t j) {
    a.copyPixel(a.image, a.fresh, i, j);
    // The window is pushed one pixel beyond any admitted pixel on or outside its edge: a window
    // spanning columns 3..7 becomes 3..8 when column 7 is admitted.
    if (i <= w.x1) w.x1 = i - 1;
    if (i >= w.x2) w.x2 = i + 1;
    if (j <= w.y1) w.y1 = j - 1;
    if (j >= w.y2) w.y2 = j + 1;
    w.x1 = std::max(1, w.x1);
    w.y1 = std::max(1, w.y1);
    w.x2 = std::min(a.width, w.x2);
    w.y2 = std::min(a.height, w.y2);
}

void transferFresh(Arrays& a, const Window& w) {
    for (std::int32_t j = w.y1; j <= w.y2; ++j)
        for (std::int32_t i = w.x1; i <= w.x2; ++i)
            if (Arrays::at(a.fresh, 0, i, j) != 0.0f) a.copyPixel(a.fresh, a.region, i, j);
    std::fill(a.fresh.data(), a.fresh.data() + a.fresh.valueCount(), 0.0f);
}

// One pass over the window; `admits(i, j, w)` decides each pixel. Returns how many were admitted.
template <typename Admits>
int growthPass(Arrays& a, Window& w, Admits admits) {
    int admitted = 0;
    // The row range is fixed at the start of the pass, but the column range is reread for each
    // row, so columns added by admissions are visited from the next row on. Admissions wait in
    // fresh, so a pixel admitted in this pass counts as a neighbour only from the next pass.
    const std::int32_t firstRow = w.y1;
    const std::int32_t lastRow = w.y2;
    for (std::int32_t j = firstRow; j <= lastRow; ++j) {
        const std::int32_t firstColumn = w.x1;
        const std::int32_t lastColumn = w.x2;
        for (std::int32_t i = firstColumn; i <= lastColumn; ++i) {
            if (admits(i, j, w)) {
                admit(a, w, i, j);
                ++admitted;
            }
        }
    }
    transferFresh(a, w);
    return admitted;
}

// Smallest (or largest) excess among the in-region pixels of the 3 x 3 block around (i, j),
// limited to the window; `found` tells whether there was any.
template <typename Better>
double extremeNeighbourExcess(Arrays& a, const Window& w, std::int32_t i, std::int32_t j, bool& found, Better better) {
    double extreme = 0.0;
    found = false;
    for (std::int32_t nj = std::max(w.y1, j - 1); nj <= std::min(w.y2, j + 1); ++nj)
        for (std::int32_t ni = std::max(w.x1, i - 1); ni <= std::min(w.x2, i + 1); ++ni) {
            if ((ni == i && nj == j) || !a.inRegion(ni, nj)) continue;
            const double e = a.excessOf(a.region, ni, nj);
            if (!found || better(e, extreme)) extreme = e;
            found = true;
        }
    return extreme;
}

void colourCorrection(Arrays& a, std::int32_t firstColumn, std::int32_t lastColumn, std::int32_t firstRow,
                      std::int32_t lastRow, bool& corrected) {
    // Region reds are first replaced by the mean of green and blue, and the region shares below
    // use these replaced reds.
    for (std::int32_t j = firstRow; j <= lastRow; ++j)
        for (std::int32_t i = firstColumn; i <= lastColumn; ++i)
            if (a.inRegion(i, j))
                Arrays::at(a.region, 0, i, j) = clampLevel(
                    (static_cast<double>(Arrays::at(a.region, 1, i, j)) + Arrays::at(a.region, 2, i, j)) * 0.5);
    double regionSum = 0.0;
    double surroundSum = 0.0;
    long regionCount = 0;
    long surroundCount = 0;
    for (std::int32_t j = firstRow; j <= lastRow; ++j)
        for (std::int32_t i = firstColumn; i <= lastColumn; ++i) {
            if (a.inRegion(i, j)) {
                regionSum += redShare(Arrays::at(a.region, 0, i, j), Arrays::at(a.region, 1, i, j),
                                      Arrays::at(a.region, 2, i, j));
                ++regionCount;
            }
        }
    for (std::int32_t j = firstRow; j <= lastRow; ++j)
        for (std::int32_t i = firstColumn; i <= lastColumn; ++i) {
            // Surroundings are the non-region pixels of the box whose original red is nonzero.
            if (!a.inRegion(i, j) && Arrays::at(a.image, 0, i, j) != 0.0f) {
                surroundSum +=
                    redShare(Arrays::at(a.image, 0, i, j), Arrays::at(a.image, 1, i, j), Arrays::at(a.image, 2, i, j));
                ++surroundCount;
            }
        }
    // Without surroundings (or without a region left) there is no share to aim at: no change.
    corrected = regionCount > 0 && surroundCount > 0;
    if (!corrected) return;
    // The factor is the mean surround share over the mean region share: 0.45 against 0.3 gives
    // 1.5, so a red of 40 becomes 60 before clampLevel.
    const double factor =
        (surroundSum / static_cast<double>(surroundCount)) / (regionSum / static_cast<double>(regionCount));
    for (std::int32_t j = firstRow; j <= lastRow; ++j)
        for (std::int32_t i = firstColumn; i <= lastColumn; ++i)
            if (a.inRegion(i, j)) Arrays::at(a.region, 0, i, j) = clampLevel(factor * Arrays::at(a.region, 0, i, j));
}

// Steps 3 to 13 of the correction; returns early when the click is refused.
void growAndRecolour(Arrays& a, std::int32_t xs, std::int32_t ys, ProgressSink& progress) {
    // A seed outside the picture is pulled to its nearest edge pixel, so column 0 becomes 1.
    xs = std::clamp(xs, 1, a.width);
    ys = std::clamp(ys, 1, a.height);
    progress.advance();

    Window w = windowAround(xs, ys, a.width, a.height);
    // The seed enters the region whatever its test gives; a failing seed returns after two
    // progress steps.
    a.copyPixel(a.image, a.region, xs, ys);
    const bool seedPasses =
        passesSeedTest(Arrays::at(a.image, 0, xs, ys), Arrays::at(a.image, 1, xs, ys), Arrays::at(a.image, 2, xs, ys));
    progress.advance();
    if (!seedPasses) return;

    while (growthPass(a, w, [&](std::int32_t i, std::int32_t j, const Window& now) {
               if (a.inRegion(i, j)) return false;
               const float r = Arrays::at(a.image, 0, i, j);
               if (!isUphillCandidate(r, Arrays::at(a.image, 1, i, j), Arrays::at(a.image, 2, i, j))) return false;
               bool found = false;
               const double smallest =
                   extremeNeighbourExcess(a, now, i, j, found, [](double e, double m) { return e < m; });
               // smallest != 0.0 rejects pixels with no in-region neighbour and pixels whose
               // weakest neighbour has zero excess. Any other pixel is admitted when its excess is
               // at least that smallest neighbour excess.
               return smallest != 0.0 && a.excessOf(a.image, i, j) >= smallest;
           }) > 0) {
    }
    progress.advance();

    // peak starts at 0, so when no region pixel has positive excess, the regrowth starts from the
    // seed with peak 0.
    float peak = 0.0f;
    std::int32_t xp = xs;
    std::int32_t yp = ys;
    for (std::int32_t j = w.y1; j <= w.y2; ++j)
        for (std::int32_t i = w.x1; i <= w.x2; ++i)
            if (a.inRegion(i, j) && a.excessOf(a.region, i, j) > peak) {
                peak = static_cast<float>(a.excessOf(a.region, i, j));
                xp = i;
                yp = j;
            }
    progress.advance();

    // The uphill region is discarded; only the position and value of its peak carry into the
    // downhill regrowth.
    std::fill(a.region.data(), a.region.data() + a.region.valueCount(), 0.0f);
    a.copyPixel(a.image, a.region, xp, yp);
    w = windowAround(xp, yp, a.width, a.height);
    while (growthPass(a, w, [&](std::int32_t i, std::int32_t j, const Window& now) {
               if (a.inRegion(i, j)) return false;
               bool found = false;
               double largest = extremeNeighbourExcess(a, now, i, j, found, [](double e, double m) { return e > m; });
               if (!found || largest <= 0.0) largest = 0.0;
               return admitsDownhill(a.excessOf(a.image, i, j), largest, peak);
           }) > 0) {
    }
    progress.advance();

    if (!a.inRegion(xs, ys)) {
        // If the region holds no pixel, the distance stays 100 and is compared with kFarthestClick
        // like any other.
        double nearest = 100.0;
        for (std::int32_t j = w.y1; j <= w.y2; ++j)
            for (std::int32_t i = w.x1; i <= w.x2; ++i)
                if (a.inRegion(i, j)) {
                    const double dx = xs - i;
                    const double dy = ys - j;
                    nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy));
                }
        if (nearest > kFarthestClick) return;
    }
    progress.advance();
    progress.advance();
    progress.advance();

    const int steps = wideningSteps(peak, std::max(w.x2 - w.x1, w.y2 - w.y1));
    for (int step = 0; step < steps; ++step)
        growthPass(a, w, [&](std::int32_t i, std::int32_t j, const Window& now) {
            if (a.inRegion(i, j)) return false;
            return (i - 1 >= now.x1 && a.inRegion(i - 1, j)) || (i + 1 <= now.x2 && a.inRegion(i + 1, j)) ||
                   (j - 1 >= now.y1 && a.inRegion(i, j - 1)) || (j + 1 <= now.y2 && a.inRegion(i, j + 1));
        });
    progress.advance();

    // The correction covers the window plus three pixels on each side, clipped to the picture.
    const std::int32_t firstColumn = std::max(1, w.x1 - 3);
    const std::int32_t lastColumn = std::min(a.width, w.x2 + 3);
    const std::int32_t firstRow = std::max(1, w.y1 - 3);
    const std::int32_t lastRow = std::min(a.height, w.y2 + 3);
    bool corrected = false;
    colourCorrection(a, firstColumn, lastColumn, firstRow, lastRow, corrected);
    // Only red differs between region and image pixels here, because green and blue were copied
    // from image when each pixel was admitted.
    if (corrected)
        for (std::int32_t j = firstRow; j <= lastRow; ++j)
            for (std::int32_t i = firstColumn; i <= lastColumn; ++i)
                if (a.inRegion(i, j)) a.copyPixel(a.region, a.image, i, j);
    progress.advance();
}

}  // namespace

void correctRedEye(Image& picture, std::int32_t seedColumn, std::int32_t seedRow, ProgressSink& progress) {
    progress.open(10.0f);
    Arrays arrays(picture);
    growAndRecolour(arrays, seedColumn, seedRow, progress);
    progress.close();
    // The float image is written back on every path, refused clicks included, after progress is
    // closed.
    writeRawFloatImage(arrays.image, picture);
}

}  // namespace orvantix::enhance::transcription
