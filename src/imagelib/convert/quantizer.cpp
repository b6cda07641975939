/*
 * Reduces an RGB picture to at most maxColours palette entries and one index byte per pixel.
 * fewColours first tries for an exact palette. Failing that, wuPalette gives starting colours,
 * fineHistogram condenses the pixels into weighted cell means, and refine moves the colours by
 * k-means over those means. NearestColour, built over the final 8-bit palette, then maps each
 * pixel, either plainly or with Floyd-Steinberg diffusion, caching one answer per 24-bit colour.
 * Running out of memory anywhere on this path yields IFL_ERROR_MEMORY and -1.
 */
#include "convert/quantizer.h"

#include "convert/wu_quantizer.h"
#include "core/error.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace orvantix::imagelib {
namespace {

inline uint32_t packColour(const uint8_t* p) {
    // Packs the colour as 0xRRGGBB, never above 0xFFFFFF, which is the range the 2^24-entry cache
    // in NearestColour indexes.
    return (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

// The picture's distinct colours, sorted, or an empty list when there are more than `limit`.
std::vector<uint32_t> fewColours(const ImageView& rgb, int limit) {
    std::vector<uint32_t> colours;
    // No packed colour reaches 0xFFFFFFFF, so the first pixel never matches this start value.
    uint32_t last = std::numeric_limits<uint32_t>::max();
    for (int32_t y = 0; y < rgb.height; ++y) {
        const uint8_t* p = rgb.row(y);
        for (int32_t x = 0; x < rgb.width; ++x, p += 3) {
            const uint32_t colour = packColour(p);
            // A run of one colour skips the linear search of the list, which costs up to limit
            // comparisons per pixel.
            if (colour == last)
                continue;
            last = colour;
            if (std::find(colours.begin(), colours.end(), colour) != colours.end())
                continue;
            // Finding a (limit + 1)th distinct colour rules out an exact palette, and the empty
            // list tells quantizeRgb to build one instead.
            if (static_cast<int>(colours.size()) == limit)
                return {};
            colours.push_back(colour);
        }
    }
    // Sorting makes the exact palette's order depend only on which colours occur, not on where
    // they occur.
    std::sort(colours.begin(), colours.end());
    return colours;
}

struct Bin {
    double rgb[3];
    double weight;
};

// The mean colour of every occupied cell of a 64-level-per-channel histogram.
std::vector<Bin> fineHistogram(const ImageView& rgb) {
    constexpr int kCells = 64 * 64 * 64;
    // The histogram has 262,144 cells, needing 1 MiB of 32-bit counts and 6 MiB of 64-bit channel
    // sums.
    std::vector<uint32_t> count(kCells);
    std::vector<uint64_t> sums(static_cast<std::size_t>(kCells) * 3);
    for (int32_t y = 0; y < rgb.height; ++y) {
        const uint8_t* p = rgb.row(y);
        for (int32_t x = 0; x < rgb.width; ++x, p += 3) {
            // The cell index is built from the top six bits of each channel: (200, 100, 50)
            // becomes 50 << 12 | 25 << 6 | 12 = 206412.
            const int cell = ((p[0] >> 2) << 12) | ((p[1] >> 2) << 6) | (p[2] >> 2);
            ++count[cell];
            sums[3 * cell] += p[0];
            sums[3 * cell + 1] += p[1];
            sums[3 * cell + 2] += p[2];
        }
    }
    std::vector<Bin> bins;
    for (int cell = 0; cell < kCells; ++cell) {
        if (count[cell] == 0)
            continue;
        // A bin holds the mean of its pixels rather than the cell centre, so k-means sees their
        // true average colour.
        const double weight = count[cell];
        bins.push_back({{sums[3 * cell] / weight, sums[3 * cell + 1] / weight,
                         sums[3 * cell + 2] / weight},
                        weight});
    }
    return bins;
}

// Linear search in double precision; the strict < keeps the lowest index on a tie.
int nearest(const std::vector<PaletteColour>& palette, const double* colour) {
    int best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const double dr = palette[i].rgb[0] - colour[0];
        const double dg = palette[i].rgb[1] - colour[1];
        const double db = palette[i].rgb[2] - colour[2];
        const double distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Lloyd's k-means over the histogram cells, each weighted by its pixel count.
void refine(std::vector<PaletteColour>& palette, const std::vector<Bin>& bins, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        // Each cluster gets four doubles: its weighted red, green and blue sums, then its total
        // weight.
        std::vector<double> sums(palette.size() * 4, 0.0);
        for (const Bin& bin : bins) {
            const std::size_t i = static_cast<std::size_t>(nearest(palette, bin.rgb));
            sums[4 * i] += bin.rgb[0] * bin.weight;
            sums[4 * i + 1] += bin.rgb[1] * bin.weight;
            sums[4 * i + 2] += bin.rgb[2] * bin.weight;
            sums[4 * i + 3] += bin.weight;
        }
        bool moved = false;
        for (std::size_t i = 0; i < palette.size(); ++i) {
            if (sums[4 * i + 3] <= 0.0)
                continue;  // an empty cluster keeps its colour
            for (int c = 0; c < 3; ++c) {
                const double mean = sums[4 * i + c] / sums[4 * i + 3];
                // Any channel moving more than 0.01 forces another pass; when none does, the loop
                // ends before reaching passes.
                moved = moved || std::fabs(mean - palette[i].rgb[c]) > 0.01;
                palette[i].rgb[c] = mean;
            }
        }
        if (!moved)
            break;
    }
}

// Exact nearest palette entry of any 24-bit colour, remembered per colour: a photo has far
// fewer distinct colours than pixels. The search only looks at the entries that can be
// nearest to anything in the colour's cell of 8 x 8 x 8 levels.
class NearestColour {
public:
    explicit NearestColour(const uint8_t* palette, int colours)
        : m_palette(palette), m_colours(colours), m_cache(1u << 24, kUnknown),
          m_cellCandidates(kCells) {}

    uint8_t operator()(uint32_t colour) {
        // slot is a reference into the cache, so the search result is kept for every later pixel
        // of this colour.
        uint16_t& slot = m_cache[colour];
        if (slot == kUnknown)
            slot = search(static_cast<int>(colour >> 16), static_cast<int>((colour >> 8) & 0xFF),
                          static_cast<int>(colour & 0xFF));
        return static_cast<uint8_t>(slot);
    }

private:
    // Indices never exceed 255, so 0xFFFF cannot be mistaken for a real answer.
    static constexpr uint16_t kUnknown = 0xFFFF;
    static constexpr int kCellShift = 3;
    // Each channel has 32 cells of 8 levels each, giving 32768 cells in all.
    static constexpr int kCellSide = 256 >> kCellShift;
    static constexpr int kCells = kCellSide * kCellSide * kCellSide;

    // Squared distance from `value` to the nearest and the farthest level of [low, low + 7].
    static int nearestGap(int value, int low) {
        // Value 20 against cell 8..15 lies 5 beyond, giving 25; farthestGap gives max(12, 5)^2 =
        // 144.
        const int gap = value < low ? low - value : std::max(0, value - (low + 7));
        return gap * gap;
    }
    static int farthestGap(int value, int low) {
        const int gap = std::max(std::abs(value - low), std::abs(value - (low + 7)));
        return gap * gap;
    }

    // An entry can be the nearest to some colour of the cell only if its nearest possible
    // distance is within the smallest farthest distance of any entry.
    const std::vector<uint8_t>& candidates(int r, int g, int b) {
        const int cell = ((r >> kCellShift) * kCellSide + (g >> kCellShift)) * kCellSide + (b >> kCellShift);
        std::vector<uint8_t>& list = m_cellCandidates[static_cast<std::size_t>(cell)];
        // An empty list means the cell has not been built yet. Once built, it holds at least the
        // entry that set bound, because an entry's nearest gap never exceeds its farthest.
        if (!list.empty())
            return list;
        const int lowR = r & ~7, lowG = g & ~7, lowB = b & ~7;
        int bound = std::numeric_limits<int>::max();
        for (int i = 0; i < m_colours; ++i) {
            const uint8_t* p = m_palette + 3 * i;
            // Every colour of the cell is within bound of this entry, so its true nearest entry
            // must be within bound too.
            bound = std::min(bound, farthestGap(p[0], lowR) + farthestGap(p[1], lowG) + farthestGap(p[2], lowB));
        }
        for (int i = 0; i < m_colours; ++i) {
            const uint8_t* p = m_palette + 3 * i;
            // Using <= keeps entries that could tie with the best, so the lowest-index rule still
            // holds.
            if (nearestGap(p[0], lowR) + nearestGap(p[1], lowG) + nearestGap(p[2], lowB) <= bound)
                list.push_back(static_cast<uint8_t>(i));
        }
        return list;
    }

    uint16_t search(int r, int g, int b) {
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        // Candidates are in palette order, so the lowest index still wins a tie.
        for (uint8_t i : candidates(r, g, b)) {
            const int dr = m_palette[3 * i] - r;
            const int dg = m_palette[3 * i + 1] - g;
            const int db = m_palette[3 * i + 2] - b;
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        return static_cast<uint16_t>(best);
    }

    const uint8_t* m_palette;
    int m_colours;
    std::vector<uint16_t> m_cache;
    std::vector<std::vector<uint8_t>> m_cellCandidates;
};

// Maps each pixel's own colour through the cache, so a repeated colour costs one lookup after its
// first search.
void mapPixels(const ImageView& rgb, const MutableImageView& indices, NearestColour& nearestOf) {
    for (int32_t y = 0; y < rgb.height; ++y) {
        const uint8_t* p = rgb.row(y);
        uint8_t* out = indices.row(y);
        for (int32_t x = 0; x < rgb.width; ++x, p += 3)
            out[x] = nearestOf(packColour(p));
    }
}

// Floyd-Steinberg: each pixel's error goes 7/16 right, 3/16 down-left, 5/16 down, 1/16
// down-right.
void mapPixelsDithered(const ImageView& rgb, const MutableImageView& indices,
                       NearestColour& nearestOf, const uint8_t* palette) {
    const std::size_t width = static_cast<std::size_t>(rgb.width);
    // One spare column on each side lets the edge pixels' left and right spills land in padding;
    // stored errors are scaled by 16.
    std::vector<int> current((width + 2) * 3, 0), below((width + 2) * 3, 0);
    for (int32_t y = 0; y < rgb.height; ++y) {
        const uint8_t* p = rgb.row(y);
        uint8_t* out = indices.row(y);
        // below held the error of the row now being processed, which has already been swapped into
        // current, so it is cleared to collect errors for the next row.
        std::fill(below.begin(), below.end(), 0);
        for (std::size_t x = 0; x < width; ++x) {
            int wanted[3];
            for (int c = 0; c < 3; ++c)
                wanted[c] = std::clamp(p[3 * x + c] + (current[3 * (x + 1) + c] + 8) / 16, 0, 255);
            const uint8_t index = nearestOf((static_cast<uint32_t>(wanted[0]) << 16) |
                                            (static_cast<uint32_t>(wanted[1]) << 8) |
                                            static_cast<uint32_t>(wanted[2]));
            out[x] = index;
            for (int c = 0; c < 3; ++c) {
                // The error is measured from the clamped wanted colour, so what spreads onward
                // never includes the part clipped off.
                const int error = wanted[c] - palette[3 * index + c];
                current[3 * (x + 2) + c] += error * 7;
                below[3 * x + c] += error * 3;
                below[3 * (x + 1) + c] += error * 5;
                below[3 * (x + 2) + c] += error;
            }
        }
        // The row of errors just filled becomes the incoming error for the next picture row.
        std::swap(current, below);
    }
}

// Quality 20 gives 2 + 5 = 7 passes, 1 gives 2 and 100 gives 27; values outside 1..100 are clamped
// first.
int refinementPasses(int quality) { return 2 + std::clamp(quality, 1, 100) / 4; }

}  // namespace

int quantizeRgb(const ImageView& rgb, const MutableImageView& indices, uint8_t* palette,
                const QuantizeOptions& options) {
    try {
        // All 768 bytes are cleared, so entries past the colours used stay black.
        std::memset(palette, 0, 256 * 3);
        int colours = 0;
        const std::vector<uint32_t> exact = fewColours(rgb, options.maxColours);
        if (!exact.empty()) {
            colours = static_cast<int>(exact.size());
            for (int i = 0; i < colours; ++i) {
                palette[3 * i] = static_cast<uint8_t>(exact[i] >> 16);
                palette[3 * i + 1] = static_cast<uint8_t>(exact[i] >> 8);
                palette[3 * i + 2] = static_cast<uint8_t>(exact[i]);
            }
        } else {
            std::vector<PaletteColour> chosen = wuPalette(rgb, options.maxColours);
            refine(chosen, fineHistogram(rgb), refinementPasses(options.quality));
            colours = static_cast<int>(chosen.size());
            // Each k-means mean is rounded to the nearest level and clamped to 0..255 before it is
            // stored.
            for (int i = 0; i < colours; ++i)
                for (int c = 0; c < 3; ++c)
                    palette[3 * i + c] = static_cast<uint8_t>(
                        std::clamp(std::lround(chosen[static_cast<std::size_t>(i)].rgb[c]), 0L, 255L));
        }
        // Built over the stored 8-bit palette, so the chosen indices match exactly the bytes the
        // caller receives.
        NearestColour nearestOf(palette, colours);
        // An exact palette skips dithering, since every pixel already has its own colour and there
        // is no error to spread.
        if (options.dither && exact.empty())
            mapPixelsDithered(rgb, indices, nearestOf, palette);
        else
            mapPixels(rgb, indices, nearestOf);
        return colours;
    } catch (const std::bad_alloc&) {
        // Only std::bad_alloc is turned into a recorded error here; any other exception leaves
        // this function.
        fail(IFL_ERROR_MEMORY, "not enough memory to reduce the colours");
        return -1;
    }
}

}  // namespace orvantix::imagelib
