/*
 * Scales an RGB picture, 3 bytes a pixel, with a separable filter. axisWeights builds a table for
 * each axis. For each output position it holds a first source position, a count and fixed-point
 * weights. resampleRows applies the horizontal table inside each row, and resampleColumns blends
 * whole source rows with the vertical table. resample copies when the size is unchanged, runs one
 * pass when only one axis changes, and otherwise runs two passes through an 8-bit intermediate.
 * Each pass is split into bands of target rows; a band reads only the shared tables and writes
 * only its own rows.
 */
#include "transform/resample.h"

#include "core/error.h"
#include "parallel/row_bands.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace orvantix::imagelib {
namespace {

// Weights are int16_t, so one must fit: 1 << 14 = 16384 leaves room for weights a little above
// one. A sum of 16384 * 255 still fits easily in the int32_t accumulators.
constexpr int kWeightBits = 14;
constexpr int32_t kWeightOne = 1 << kWeightBits;
// Half of one, added before the shift in toByte so the result rounds to nearest: 100.5 * 16384 +
// 8192 shifts to 101, while 100.4 * 16384 + 8192 shifts to 100.
constexpr int32_t kRounding = 1 << (kWeightBits - 1);
constexpr double kPi = 3.14159265358979323846;
// Output rows per thread below which starting one costs more than it saves.
constexpr int32_t kMinimumRowsPerBand = 16;

// Normalised sinc; x == 0 would give 0 / 0, so it returns the limit 1.
double sinc(double x) {
    if (x == 0.0)
        return 1.0;
    return std::sin(kPi * x) / (kPi * x);
}

// Lanczos-3 is zero from distance 3 on. The box is half-open, so a distance of exactly +0.5 falls
// outside and no source pixel is counted twice.
double lanczos3(double x) { return std::fabs(x) < 3.0 ? sinc(x) * sinc(x / 3.0) : 0.0; }
double box(double x) { return x >= -0.5 && x < 0.5 ? 1.0 : 0.0; }
double triangle(double x) { return std::max(0.0, 1.0 - std::fabs(x)); }

// For every output position along one axis: the first source position and `taps` weights
// (trailing ones zero), fixed point with kWeightBits fractional bits and summing to one.
struct AxisWeights {
    int taps = 0;                 // room for weights per output position
    std::vector<int32_t> first;   // first source position
    std::vector<int32_t> count;   // source positions actually weighted
    std::vector<int16_t> weights;
};

// scale is input pixels per output pixel. Shrinking widens the kernel by the same factor, and taps
// = 2 * ceil(support) + 1. Example: 1000 to 250 with Lanczos gives scale 4, support 12 and 25
// taps. Fast with the same sizes uses the box, with support 2 and 5 taps. Enlarging 100 to 300
// with Fast uses the triangle, with support 1 and 3 taps.
AxisWeights axisWeights(int32_t inSize, int32_t outSize, ResampleFilter filter) {
    const double scale = static_cast<double>(inSize) / outSize;
    const double stretch = std::max(scale, 1.0);  // the filter widens when shrinking
    double (*kernel)(double) = lanczos3;
    double support = 3.0;
    if (filter == ResampleFilter::Fast) {
        kernel = scale > 1.0 ? box : triangle;
        support = scale > 1.0 ? 0.5 : 1.0;
    }
    support *= stretch;

    AxisWeights result;
    result.taps = static_cast<int>(std::ceil(support)) * 2 + 1;
    result.first.resize(static_cast<std::size_t>(outSize));
    result.count.assign(static_cast<std::size_t>(outSize), 1);
    result.weights.assign(static_cast<std::size_t>(outSize) * result.taps, 0);
    std::vector<double> exact(static_cast<std::size_t>(result.taps));
    for (int32_t i = 0; i < outSize; ++i) {
        // centre is the output pixel's middle in source coordinates, where source pixel j covers
        // [j, j+1). The kernel is evaluated at the distance from each source pixel's middle (low +
        // k + 0.5), divided by stretch.
        const double centre = (i + 0.5) * scale;
        const int32_t low = std::max<int32_t>(0, static_cast<int32_t>(std::floor(centre - support + 0.5)));
        // low and high are clamped to the source, so edge outputs use fewer pixels and renormalise
        // by sum. Example: shrinking by 4 with the box, i = 0 has centre 2, low 0 and high 4. Its
        // distances are -0.375, -0.125, 0.125 and 0.375, so each weight is 4096, an area average.
        const int32_t high = std::min<int32_t>(inSize, static_cast<int32_t>(std::floor(centre + support + 0.5)));
        // Capped at taps so the weights stay inside this position's slot of taps entries.
        const int count = std::min<int>(result.taps, high - low);
        double sum = 0.0;
        for (int k = 0; k < count; ++k) {
            exact[static_cast<std::size_t>(k)] = kernel((low + k - centre + 0.5) / stretch);
            sum += exact[static_cast<std::size_t>(k)];
        }
        int16_t* weights = &result.weights[static_cast<std::size_t>(i) * result.taps];
        result.first[static_cast<std::size_t>(i)] = low;
        // This happens when the window lies wholly outside the source or the kernel is zero at
        // every tap. count keeps the 1 it was given at initialisation, so the single weight of one
        // applies to the clamped pixel.
        if (count <= 0 || sum == 0.0) {
            // No source pixel under the filter: take the nearest one.
            result.first[static_cast<std::size_t>(i)] =
                std::clamp<int32_t>(static_cast<int32_t>(centre), 0, inSize - 1);
            weights[0] = kWeightOne;
            continue;
        }
        result.count[static_cast<std::size_t>(i)] = count;
        int32_t total = 0;
        int largest = 0;
        for (int k = 0; k < count; ++k) {
            // The weights are normalised by sum before scaling, so the edge taps cut off by the
            // clamp do not darken the result.
            weights[k] = static_cast<int16_t>(std::lround(exact[static_cast<std::size_t>(k)] / sum * kWeightOne));
            total += weights[k];
            // Strict > keeps the first of equal weights. Example: three thirds round to 5461 each,
            // making 16383 in all, so weight 0 becomes 5462.
            if (weights[k] > weights[largest])
                largest = k;
        }
        // Rounding may leave the sum a little off one; the largest weight absorbs it.
        weights[largest] = static_cast<int16_t>(weights[largest] + kWeightOne - total);
    }
    return result;
}

// The shift drops the 14 fractional bits. Lanczos has negative lobes, so sums near sharp edges can
// fall below 0 or rise above 255, and the clamp holds them to a byte.
inline uint8_t toByte(int32_t accumulated) {
    return static_cast<uint8_t>(std::clamp(accumulated >> kWeightBits, 0, 255));
}

// Compiled twice, for AVX2 and for any x86-64, and chosen at load time: integer arithmetic,
// so both give the same bytes.
#define ORVANTIX_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))

// Reads and writes row y of both views, so source and target must have the same height; resample
// passes only such pairs here. Each output pixel sums count[x] consecutive source pixels from
// first[x], per channel.
ORVANTIX_VECTOR_CLONES void resampleRows(const ImageView& source, const MutableImageView& target,
                  const AxisWeights& axis, int32_t firstRow, int32_t lastRow) {
    for (int32_t y = firstRow; y < lastRow; ++y) {
        const uint8_t* in = source.row(y);
        uint8_t* out = target.row(y);
        for (int32_t x = 0; x < target.width; ++x) {
            const uint8_t* p = in + 3 * static_cast<std::ptrdiff_t>(axis.first[static_cast<std::size_t>(x)]);
            const int16_t* w = &axis.weights[static_cast<std::size_t>(x) * axis.taps];
            int32_t r = kRounding, g = kRounding, b = kRounding;
            const int taps = axis.count[static_cast<std::size_t>(x)];
            for (int k = 0; k < taps; ++k, p += 3) {
                r += w[k] * p[0];
                g += w[k] * p[1];
                b += w[k] * p[2];
            }
            out[3 * x] = toByte(r);
            out[3 * x + 1] = toByte(g);
            out[3 * x + 2] = toByte(b);
        }
    }
}

// Needs source and target of equal width, since one row length serves both. Each output row
// accumulates the weighted source rows first .. first + count - 1, which axisWeights keeps inside
// the source.
ORVANTIX_VECTOR_CLONES void resampleColumns(const ImageView& source, const MutableImageView& target,
                     const AxisWeights& axis, int32_t firstRow, int32_t lastRow) {
    const std::size_t rowLength = static_cast<std::size_t>(target.width) * 3;
    // Allocated per call, so concurrent bands never share accumulators.
    std::vector<int32_t> sums(rowLength);
    for (int32_t y = firstRow; y < lastRow; ++y) {
        std::fill(sums.begin(), sums.end(), kRounding);
        const int32_t first = axis.first[static_cast<std::size_t>(y)];
        const int16_t* w = &axis.weights[static_cast<std::size_t>(y) * axis.taps];
        const int taps = axis.count[static_cast<std::size_t>(y)];
        for (int k = 0; k < taps; ++k) {
            if (w[k] == 0)
                continue;
            const uint8_t* in = source.row(first + k);
            const int32_t weight = w[k];
            for (std::size_t i = 0; i < rowLength; ++i)
                sums[i] += weight * in[i];
        }
        uint8_t* out = target.row(y);
        for (std::size_t i = 0; i < rowLength; ++i)
            out[i] = toByte(sums[i]);
    }
}

}  // namespace

bool resample(const ImageView& source, const MutableImageView& destination, ResampleFilter filter,
              int maxThreads) {
    // Copies width * 3 bytes per row rather than whole buffers, because the two views' rowBytes
    // may differ.
    const std::size_t copyBytes = static_cast<std::size_t>(source.width) * 3;
    if (source.width == destination.width && source.height == destination.height) {
        for (int32_t y = 0; y < source.height; ++y)
            std::memcpy(destination.row(y), source.row(y), copyBytes);
        return true;
    }
    try {
        // The column pass is a plain multiply-add over whole rows, which the compiler turns
        // into vector code; the row pass is not. So shrinking heights go columns first, which
        // leaves the row pass only the output's rows.
        const bool columnsFirst = destination.height < source.height;
        const AxisWeights horizontal = axisWeights(source.width, destination.width, filter);
        const AxisWeights vertical = axisWeights(source.height, destination.height, filter);
        // When only one axis changes, one pass writes straight into destination and no
        // intermediate is allocated.
        const bool both = source.width != destination.width && source.height != destination.height;
        std::vector<uint8_t> intermediate;
        MutableImageView middle{destination.pixels, destination.width, destination.height,
                                destination.rowBytes, 3};
        // The intermediate takes the first pass's output size. Example: 4000x3000 to 1000x750 goes
        // columns first into 4000x750 (12000-byte rows, 9,000,000 bytes); 100x100 to 300x300 goes
        // rows first into 300x100.
        if (both) {
            middle.width = columnsFirst ? source.width : destination.width;
            middle.height = columnsFirst ? destination.height : source.height;
            middle.rowBytes = static_cast<std::ptrdiff_t>(middle.width) * 3;
            intermediate.resize(static_cast<std::size_t>(middle.rowBytes) *
                                static_cast<std::size_t>(middle.height));
            middle.pixels = intermediate.data();
        }
        const ImageView middleSource{middle.pixels, middle.width, middle.height, middle.rowBytes, 3};
        // The lambdas capture the weight tables and views by reference; each band callback gets
        // the target rows [first, last).
        const auto rowsPass = [&](const ImageView& from, const MutableImageView& to) {
            parallel::forEachRowBand(
                to.height, [&](int32_t first, int32_t last) { resampleRows(from, to, horizontal, first, last); },
                kMinimumRowsPerBand, maxThreads);
        };
        const auto columnsPass = [&](const ImageView& from, const MutableImageView& to) {
            parallel::forEachRowBand(
                to.height, [&](int32_t first, int32_t last) { resampleColumns(from, to, vertical, first, last); },
                kMinimumRowsPerBand, maxThreads);
        };
        if (!both) {
            if (source.width != destination.width)
                rowsPass(source, destination);
            else
                columnsPass(source, destination);
        } else if (columnsFirst) {
            columnsPass(source, middle);
            rowsPass(middleSource, destination);
        } else {
            rowsPass(source, middle);
            columnsPass(middleSource, destination);
        }
        return true;
    } catch (const std::bad_alloc&) {
        return fail(IFL_ERROR_MEMORY, "not enough memory to resize the picture");
    }
}

}  // namespace orvantix::imagelib
