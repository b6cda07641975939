/*
 * Builds a colour palette by Wu's box-cutting method. histogram() buckets every pixel by the top
 * five bits of each channel and turns the per-cell count, channel sums and squared sums into 3-D
 * cumulative tables, so volume() totals any box with eight lookups. wuPalette() starts from one
 * box covering the whole cube and repeatedly splits the box with the largest variance; split()
 * picks the axis and position where bestCut() scores the two halves highest. Splitting stops at
 * the requested count or when no box has spread left, and each nonempty box gives the mean colour
 * of its pixels.
 */
#include "convert/wu_quantizer.h"

namespace orvantix::imagelib {
namespace {

constexpr int kSide = 33;  // 32 levels per channel plus the zero plane of the cumulative sums

// Five cumulative tables over the kSide³ grid. Index 0 on any axis stays zero, so box sums can
// subtract the plane below level 1.
struct Moments {
    std::vector<int64_t> weight, red, green, blue;
    std::vector<double> squares;

    Moments()
        : weight(kSide * kSide * kSide), red(weight.size()), green(weight.size()),
          blue(weight.size()), squares(weight.size()) {}
};

// Flattens a cell to its index, with blue varying fastest; for example (1,2,3) gives (1*33+2)*33+3
// = 1158.
inline int at(int r, int g, int b) { return (r * kSide + g) * kSide + b; }

struct Box {
    int r0, r1, g0, g1, b0, b1;  // low bounds exclusive, high bounds inclusive
};

template <class T>
T volume(const Box& box, const std::vector<T>& m) {
    // Inclusion–exclusion over the eight corners gives the sum over cells with r0<r≤r1, g0<g≤g1
    // and b0<b≤b1, which is why low bounds are exclusive.
    return m[at(box.r1, box.g1, box.b1)] - m[at(box.r1, box.g1, box.b0)] -
           m[at(box.r1, box.g0, box.b1)] + m[at(box.r1, box.g0, box.b0)] -
           m[at(box.r0, box.g1, box.b1)] + m[at(box.r0, box.g1, box.b0)] +
           m[at(box.r0, box.g0, box.b1)] - m[at(box.r0, box.g0, box.b0)];
}

// The part of a box's sum that does not depend on where the cut along `axis` falls.
int64_t bottom(const Box& box, int axis, const std::vector<int64_t>& m) {
    // Each case is the four volume() terms taken at the box's low bound on axis. Adding top() at
    // position i gives the sum over the part of the box from that low bound up to i.
    switch (axis) {
    case 0:
        return -m[at(box.r0, box.g1, box.b1)] + m[at(box.r0, box.g1, box.b0)] +
               m[at(box.r0, box.g0, box.b1)] - m[at(box.r0, box.g0, box.b0)];
    case 1:
        return -m[at(box.r1, box.g0, box.b1)] + m[at(box.r1, box.g0, box.b0)] +
               m[at(box.r0, box.g0, box.b1)] - m[at(box.r0, box.g0, box.b0)];
    default:
        return -m[at(box.r1, box.g1, box.b0)] + m[at(box.r1, box.g0, box.b0)] +
               m[at(box.r0, box.g1, box.b0)] - m[at(box.r0, box.g0, box.b0)];
    }
}

// The four volume() terms with the axis's high bound replaced by position, so bottom()+top(i) is
// the sum over the lower sub-box ending at i.
int64_t top(const Box& box, int axis, int position, const std::vector<int64_t>& m) {
    switch (axis) {
    case 0:
        return m[at(position, box.g1, box.b1)] - m[at(position, box.g1, box.b0)] -
               m[at(position, box.g0, box.b1)] + m[at(position, box.g0, box.b0)];
    case 1:
        return m[at(box.r1, position, box.b1)] - m[at(box.r1, position, box.b0)] -
               m[at(box.r0, position, box.b1)] + m[at(box.r0, position, box.b0)];
    default:
        return m[at(box.r1, box.g1, position)] - m[at(box.r1, box.g0, position)] -
               m[at(box.r0, box.g1, position)] + m[at(box.r0, box.g0, position)];
    }
}

// Returns the weighted spread Σx² − |Σx|²/w. An empty box counts as zero, so wuPalette never picks
// it for splitting.
double variance(const Box& box, const Moments& m) {
    const double r = static_cast<double>(volume(box, m.red));
    const double g = static_cast<double>(volume(box, m.green));
    const double b = static_cast<double>(volume(box, m.blue));
    const double w = static_cast<double>(volume(box, m.weight));
    if (w <= 0.0)
        return 0.0;
    return volume(box, m.squares) - (r * r + g * g + b * b) / w;
}

// A cut is kept only when its score is strictly above zero, so position stays −1 when no candidate
// qualifies.
struct Cut {
    double score = 0.0;
    int position = -1;
};

Cut bestCut(const Box& box, int axis, int first, int last, const Moments& m,
            const std::array<int64_t, 4>& whole) {
    const int64_t baseR = bottom(box, axis, m.red), baseG = bottom(box, axis, m.green);
    const int64_t baseB = bottom(box, axis, m.blue), baseW = bottom(box, axis, m.weight);
    Cut best;
    // Candidates run from first to last−1, so both halves keep at least one level on the axis. A
    // cut that leaves either half without pixels is skipped.
    for (int i = first; i < last; ++i) {
        const int64_t r = baseR + top(box, axis, i, m.red);
        const int64_t g = baseG + top(box, axis, i, m.green);
        const int64_t b = baseB + top(box, axis, i, m.blue);
        const int64_t w = baseW + top(box, axis, i, m.weight);
        if (w == 0 || w == whole[3])
            continue;
        // The box's squared sums are fixed, so maximising |sum|²/weight over both halves minimises
        // their combined variance.
        const double half1 = (static_cast<double>(r) * r + static_cast<double>(g) * g +
                              static_cast<double>(b) * b) / static_cast<double>(w);
        const int64_t r2 = whole[0] - r, g2 = whole[1] - g, b2 = whole[2] - b;
        const double half2 = (static_cast<double>(r2) * r2 + static_cast<double>(g2) * g2 +
                              static_cast<double>(b2) * b2) / static_cast<double>(whole[3] - w);
        if (half1 + half2 > best.score) {
            best.score = half1 + half2;
            best.position = i;
        }
    }
    return best;
}

// Shrinks box in place to its lower part and writes the upper part to other. Returns false,
// leaving both boxes unchanged, when no axis has a cut. On equal scores the earlier axis wins
// (red, then green, then blue).
bool split(Box& box, Box& other, const Moments& m) {
    const std::array<int64_t, 4> whole{volume(box, m.red), volume(box, m.green),
                                       volume(box, m.blue), volume(box, m.weight)};
    // The search runs from low+1 to high−1; for example r0=0, r1=32 tries 1..31.
    const Cut cuts[3] = {bestCut(box, 0, box.r0 + 1, box.r1, m, whole),
                         bestCut(box, 1, box.g0 + 1, box.g1, m, whole),
                         bestCut(box, 2, box.b0 + 1, box.b1, m, whole)};
    int axis = 0;
    if (cuts[1].score > cuts[axis].score) axis = 1;
    if (cuts[2].score > cuts[axis].score) axis = 2;
    if (cuts[axis].position < 0)
        return false;
    other = box;
    const int position = cuts[axis].position;
    if (axis == 0) { box.r1 = position; other.r0 = position; }
    if (axis == 1) { box.g1 = position; other.g0 = position; }
    if (axis == 2) { box.b1 = position; other.b0 = position; }
    return true;
}

Moments histogram(const ImageView& rgb) {
    Moments m;
    for (int32_t y = 0; y < rgb.height; ++y) {
        const uint8_t* p = rgb.row(y);
        for (int32_t x = 0; x < rgb.width; ++x, p += 3) {
            // The top five bits pick the level, and +1 moves it off the zero plane: a red of 200
            // gives 200>>3 = 25 and is stored at 26.
            const int index = at((p[0] >> 3) + 1, (p[1] >> 3) + 1, (p[2] >> 3) + 1);
            ++m.weight[index];
            m.red[index] += p[0];
            m.green[index] += p[1];
            m.blue[index] += p[2];
            // The sum is at most 3·255² = 195075, so it fits int before widening.
            m.squares[index] += static_cast<double>(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        }
    }
    // Turn the counts into cumulative sums from the origin.
    for (int r = 1; r < kSide; ++r)
        for (int g = 1; g < kSide; ++g)
            for (int b = 1; b < kSide; ++b) {
                const int i = at(r, g, b);
                // Adds the three lower neighbours and corrects their overlaps. The loops run in
                // increasing r, g, b, so every neighbour is already cumulative when it is used.
                auto accumulate = [&](auto& v) {
                    v[i] += v[at(r - 1, g, b)] + v[at(r, g - 1, b)] + v[at(r, g, b - 1)] -
                            v[at(r - 1, g - 1, b)] - v[at(r - 1, g, b - 1)] -
                            v[at(r, g - 1, b - 1)] + v[at(r - 1, g - 1, b - 1)];
                };
                accumulate(m.weight);
                accumulate(m.red);
                accumulate(m.green);
                accumulate(m.blue);
                accumulate(m.squares);
            }
    return m;
}

}  // namespace

// A colours of 1 or less keeps the single whole-cube box. An image with no pixels gives an empty
// palette.
std::vector<PaletteColour> wuPalette(const ImageView& rgb, int colours) {
    const Moments m = histogram(rgb);
    std::vector<Box> boxes{{0, kSide - 1, 0, kSide - 1, 0, kSide - 1}};
    std::vector<double> spread{0.0};
    spread[0] = variance(boxes[0], m);
    boxes.reserve(static_cast<std::size_t>(colours));
    int next = 0;
    while (static_cast<int>(boxes.size()) < colours) {
        Box other{};
        // next is the box with the largest spread. A failed split zeroes that spread, so the same
        // box is not picked again.
        if (split(boxes[static_cast<std::size_t>(next)], other, m)) {
            boxes.push_back(other);
            // The reference is taken after push_back, which may move the elements.
            const Box& cut = boxes[static_cast<std::size_t>(next)];
            const auto cells = [](const Box& b) { return (b.r1 - b.r0) * (b.g1 - b.g0) * (b.b1 - b.b0); };
            // A one-cell box cannot be cut further, so its spread is 0 rather than computed.
            spread[static_cast<std::size_t>(next)] = cells(cut) > 1 ? variance(cut, m) : 0.0;
            spread.push_back(cells(other) > 1 ? variance(other, m) : 0.0);
        } else {
            spread[static_cast<std::size_t>(next)] = 0.0;
        }
        next = 0;
        for (std::size_t i = 1; i < boxes.size(); ++i)
            if (spread[i] > spread[static_cast<std::size_t>(next)])
                next = static_cast<int>(i);
        if (spread[static_cast<std::size_t>(next)] <= 0.0)
            break;
    }
    std::vector<PaletteColour> palette;
    for (const Box& box : boxes) {
        const double w = static_cast<double>(volume(box, m.weight));
        // Boxes without pixels give no colour, so the palette can be shorter than boxes.
        if (w <= 0.0)
            continue;
        palette.push_back({{volume(box, m.red) / w, volume(box, m.green) / w,
                            volume(box, m.blue) / w}});
    }
    return palette;
}

}  // namespace orvantix::imagelib
