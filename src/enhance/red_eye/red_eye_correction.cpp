#include "enhance/red_eye/red_eye_correction.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "enhance/common/nearest_level.h"
#include "enhance/red_eye/red_eye_rules.h"

namespace orvantix::enhance {

namespace {

using namespace red_eye;

// The search window, 1-based and inclusive like the click.
struct Window {
    std::int32_t x1, x2, y1, y2;
};

// A growth or widening pass admits a pixel only next to the region, and the search window
// always holds every neighbour of every region pixel (it starts two pixels around the first one
// and grows around each admitted pixel). So a pass admits exactly the pixels next to the region
// that pass their test, whatever order the window scan would take, and the window ends as the
// bounding box of what was admitted. Only the neighbours of the last additions can change their
// verdict, so only those are looked at again.
//
// The float image of the definition holds the picture's own levels until the recolouring, so
// everything is read from a copy of the picture's bytes with a one-pixel border, so that
// neighbours never need a bounds check; one state byte per pixel says where it stands.
class RegionGrowth {
public:
    explicit RegionGrowth(const Image& picture)
        : m_width(picture.width()),
          m_height(picture.height()),
          m_stride(picture.width() + 2),
          m_state(static_cast<std::size_t>(m_stride) * static_cast<std::size_t>(m_height + 2), kBorder),
          m_bytes(3 * m_state.size(), 0),
          m_twiceExcess(m_state.size(), 0) {
        for (std::int32_t j = 1; j <= m_height; ++j) {
            std::memcpy(&m_bytes[3 * index(1, j)], picture.row(j - 1), picture.rowBytes());
            std::memset(&m_state[index(1, j)], kOutside, static_cast<std::size_t>(m_width));
            const std::uint8_t* p = picture.row(j - 1);
            std::int16_t* twice = &m_twiceExcess[index(1, j)];
            for (std::int32_t i = 0; i < m_width; ++i, p += 3)
                twice[i] = static_cast<std::int16_t>(2 * p[0] - p[1] - p[2]);
        }
    }

    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    const Window& window() const { return m_window; }
    std::size_t index(std::int32_t i, std::int32_t j) const {
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(m_stride) + static_cast<std::size_t>(i);
    }
    const std::uint8_t* pixelAt(std::size_t at) const { return &m_bytes[3 * at]; }
    const std::uint8_t* pixel(std::int32_t i, std::int32_t j) const { return pixelAt(index(i, j)); }
    bool inRegion(std::int32_t i, std::int32_t j) const { return m_state[index(i, j)] == kInRegion; }
    // Excesses are multiples of one half within +-255: twice the excess is an exact integer,
    // and half of it the exact excess.
    double excessAt(std::size_t at) const { return 0.5 * m_twiceExcess[at]; }
    double excessAt(std::int32_t i, std::int32_t j) const { return excessAt(index(i, j)); }

    /// Starts a region of the one pixel (i, j) with the window two pixels around it.
    void startAt(std::int32_t i, std::int32_t j) {
        for (std::int32_t row = m_window.y1; row <= m_window.y2 && m_started; ++row)
            for (std::int32_t column = m_window.x1; column <= m_window.x2; ++column)
                if (m_state[index(column, row)] == kInRegion) m_state[index(column, row)] = kOutside;
        m_started = true;
        m_lastJoined.assign(1, index(i, j));
        m_state[index(i, j)] = kInRegion;
        m_window = {std::max(1, i - 2), std::min(m_width, i + 2), std::max(1, j - 2), std::min(m_height, j + 2)};
    }

    /// Grows the region with the 3 x 3 neighbourhood until no pixel next to it is admitted;
    /// `admits(at)` judges a pixel outside the region. Both growths admit more as the region
    /// grows (the smallest neighbouring excess can only fall, the largest only rise), so the
    /// passes of the definition end at the smallest region closed under admission, whatever
    /// order the pixels are judged in: a depth-first flood reaches it with good locality,
    /// judging again each pixel whose neighbourhood gained a region pixel.
    template <typename Admits>
    void grow(Admits admits) {
        const std::ptrdiff_t stride = m_stride;
        const std::ptrdiff_t offsets[8] = {-stride - 1, -stride, -stride + 1, -1, 1, stride - 1, stride, stride + 1};
        std::vector<std::size_t> pending;
        const auto queueNeighbours = [&](std::size_t from) {
            for (const std::ptrdiff_t offset : offsets)
                if (m_state[from + offset] == kOutside) {
                    m_state[from + offset] = kQueued;
                    pending.push_back(from + offset);
                }
        };
        for (const std::size_t member : m_lastJoined) queueNeighbours(member);
        m_lastJoined.clear();
        while (!pending.empty()) {
            const std::size_t at = pending.back();
            pending.pop_back();
            m_state[at] = kOutside;
            if (!admits(at)) continue;
            growWindowAround(at);
            m_state[at] = kInRegion;
            queueNeighbours(at);
        }
    }

    /// One widening step: every pixel outside the region with a left, right, upper or lower
    /// neighbour in it. Pixels without red are admitted but stay outside, so they come back in
    /// the next step.
    void widen() {
        const std::ptrdiff_t stride = m_stride;
        const std::ptrdiff_t offsets[4] = {-1, 1, -stride, stride};
        std::vector<std::size_t> admitted;
        if (!m_widenedOnce) {
            // The first step starts from the whole region: one look at every pixel of the window.
            m_widenedOnce = true;
            for (std::int32_t j = m_window.y1; j <= m_window.y2; ++j)
                for (std::int32_t i = m_window.x1; i <= m_window.x2; ++i) {
                    const std::size_t at = index(i, j);
                    if (m_state[at] != kOutside) continue;
                    for (const std::ptrdiff_t offset : offsets)
                        if (m_state[at + offset] == kInRegion) {
                            admitted.push_back(at);
                            break;
                        }
                }
            join(admitted);
            return;
        }
        const auto consider = [&](std::size_t at) {
            if (m_state[at] != kOutside) return;
            markSeen(at);
            admitted.push_back(at);
        };
        for (const std::size_t from : m_lastJoined)
            for (const std::ptrdiff_t offset : offsets) consider(from + offset);
        for (const std::size_t redless : m_lastRedless) consider(redless);
        forgetSeen();
        join(admitted);
    }

    /// Smallest (or largest) excess among the region's pixels in the 3 x 3 block around `at`;
    /// 0 when there is none.
    template <typename Better>
    double extremeNeighbourExcess(std::size_t at, Better better) const {
        const std::ptrdiff_t stride = m_stride;
        const std::ptrdiff_t offsets[8] = {-stride - 1, -stride, -stride + 1, -1, 1, stride - 1, stride, stride + 1};
        double extreme = 0.0;
        bool found = false;
        for (const std::ptrdiff_t offset : offsets) {
            if (m_state[at + offset] != kInRegion) continue;
            const double e = excessAt(at + offset);
            if (!found || better(e, extreme)) extreme = e;
            found = true;
        }
        return extreme;
    }

private:
    static constexpr std::uint8_t kOutside = 0;
    static constexpr std::uint8_t kInRegion = 1;
    static constexpr std::uint8_t kBorder = 2;
    // Outside the region, already looked at in the current widening step.
    static constexpr std::uint8_t kSeen = 3;
    // Outside the region, waiting in the flood to be judged.
    static constexpr std::uint8_t kQueued = 4;

    void markSeen(std::size_t at) {
        m_state[at] = kSeen;
        m_seen.push_back(at);
    }
    void forgetSeen() {
        for (const std::size_t at : m_seen) m_state[at] = kOutside;
        m_seen.clear();
    }

    // The window grows to hold every neighbour of an admitted pixel.
    void growWindowAround(std::size_t at) {
        const auto i = static_cast<std::int32_t>(at % static_cast<std::size_t>(m_stride));
        const auto j = static_cast<std::int32_t>(at / static_cast<std::size_t>(m_stride));
        m_window.x1 = std::max(1, std::min(m_window.x1, i - 1));
        m_window.x2 = std::min(m_width, std::max(m_window.x2, i + 1));
        m_window.y1 = std::max(1, std::min(m_window.y1, j - 1));
        m_window.y2 = std::min(m_height, std::max(m_window.y2, j + 1));
    }

    // The end of a widening step: the window grows around every admitted pixel and those with
    // red join.
    void join(const std::vector<std::size_t>& admitted) {
        m_lastJoined.clear();
        m_lastRedless.clear();
        for (const std::size_t at : admitted) {
            growWindowAround(at);
            if (pixelAt(at)[0] == 0) {
                m_lastRedless.push_back(at);
                continue;
            }
            m_state[at] = kInRegion;
            m_lastJoined.push_back(at);
        }
    }

    std::int32_t m_width;
    std::int32_t m_height;
    std::int32_t m_stride;
    std::vector<std::uint8_t> m_state;
    std::vector<std::uint8_t> m_bytes;
    std::vector<std::int16_t> m_twiceExcess;
    Window m_window{1, 1, 1, 1};
    bool m_started = false;
    std::vector<std::size_t> m_seen;
    std::vector<std::size_t> m_lastJoined;
    std::vector<std::size_t> m_lastRedless;
    bool m_widenedOnce = false;
};

struct Rectangle {
    std::int32_t firstColumn, lastColumn, firstRow, lastRow;
};

// The red a region pixel gets first: the mean of its green and blue.
float greenBlueMean(const std::uint8_t* pixel) { return clampLevel((static_cast<double>(pixel[1]) + pixel[2]) * 0.5); }

// Gives the region's pixels inside `area` the red of their green and blue, scaled so that the
// region's red share becomes that of the other pixels there, and writes them into `picture`.
// Returns false, changing nothing, when there is no share to compare (no surrounding pixel with
// red, or no region pixel left).
bool recolour(const RegionGrowth& growth, const Rectangle& area, Image& picture) {
    // A region pixel whose green and blue are 0 gets red 0: it leaves the region and counts
    // among the surroundings with its old colour.
    double regionSum = 0.0;
    double surroundSum = 0.0;
    long regionCount = 0;
    long surroundCount = 0;
    for (std::int32_t j = area.firstRow; j <= area.lastRow; ++j)
        for (std::int32_t i = area.firstColumn; i <= area.lastColumn; ++i) {
            const std::uint8_t* p = growth.pixel(i, j);
            const float red = growth.inRegion(i, j) ? greenBlueMean(p) : 0.0f;
            if (red != 0.0f) {
                regionSum += redShare(red, p[1], p[2]);
                ++regionCount;
            } else if (p[0] != 0) {
                surroundSum += redShare(p[0], p[1], p[2]);
                ++surroundCount;
            }
        }
    if (regionCount == 0 || surroundCount == 0) return false;
    const double factor =
        (surroundSum / static_cast<double>(surroundCount)) / (regionSum / static_cast<double>(regionCount));
    for (std::int32_t j = area.firstRow; j <= area.lastRow; ++j)
        for (std::int32_t i = area.firstColumn; i <= area.lastColumn; ++i) {
            if (!growth.inRegion(i, j)) continue;
            const float red = greenBlueMean(growth.pixel(i, j));
            if (red != 0.0f) picture.pixel(i - 1, j - 1)[0] = nearestLevel(clampLevel(factor * red));
        }
    return true;
}

bool growAndRecolour(Image& picture, std::int32_t xs, std::int32_t ys, ProgressSink& progress) {
    RegionGrowth growth(picture);
    xs = std::clamp(xs, 1, growth.width());
    ys = std::clamp(ys, 1, growth.height());
    progress.advance();

    const std::uint8_t* seed = growth.pixel(xs, ys);
    const bool seedPasses = passesSeedTest(seed[0], seed[1], seed[2]);
    progress.advance();
    if (!seedPasses) return false;

    growth.startAt(xs, ys);
    growth.grow([&](std::size_t at) {
        const std::uint8_t* p = growth.pixelAt(at);
        if (!isUphillCandidate(p[0], p[1], p[2])) return false;
        const double smallest = growth.extremeNeighbourExcess(at, [](double e, double m) { return e < m; });
        return smallest != 0.0 && growth.excessAt(at) >= smallest;
    });
    progress.advance();

    float peak = 0.0f;
    std::int32_t xp = xs;
    std::int32_t yp = ys;
    const Window first = growth.window();
    for (std::int32_t j = first.y1; j <= first.y2; ++j)
        for (std::int32_t i = first.x1; i <= first.x2; ++i)
            if (growth.inRegion(i, j) && growth.excessAt(i, j) > peak) {
                peak = static_cast<float>(growth.excessAt(i, j));
                xp = i;
                yp = j;
            }
    progress.advance();

    growth.startAt(xp, yp);
    growth.grow([&](std::size_t at) {
        double largest = growth.extremeNeighbourExcess(at, [](double e, double m) { return e > m; });
        if (largest <= 0.0) largest = 0.0;
        return admitsDownhill(growth.excessAt(at), largest, peak);
    });
    progress.advance();

    if (!growth.inRegion(xs, ys)) {
        double nearest = 100.0;
        const Window second = growth.window();
        for (std::int32_t j = second.y1; j <= second.y2; ++j)
            for (std::int32_t i = second.x1; i <= second.x2; ++i)
                if (growth.inRegion(i, j)) {
                    const double dx = xs - i;
                    const double dy = ys - j;
                    nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy));
                }
        if (nearest > kFarthestClick) return false;
    }
    progress.advance();
    progress.advance();
    progress.advance();

    const Window grown = growth.window();
    const int steps = wideningSteps(peak, std::max(grown.x2 - grown.x1, grown.y2 - grown.y1));
    for (int step = 0; step < steps; ++step) growth.widen();
    progress.advance();

    const Window widened = growth.window();
    const Rectangle area{std::max(1, widened.x1 - 3), std::min(growth.width(), widened.x2 + 3),
                         std::max(1, widened.y1 - 3), std::min(growth.height(), widened.y2 + 3)};
    const bool recoloured = recolour(growth, area, picture);
    progress.advance();
    return recoloured;
}

}  // namespace

bool correctRedEye(Image& picture, std::int32_t seedColumn, std::int32_t seedRow, ProgressSink& progress) {
    progress.open(10.0f);
    const bool found = growAndRecolour(picture, seedColumn, seedRow, progress);
    progress.close();
    return found;
}

}  // namespace orvantix::enhance
