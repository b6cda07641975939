#include "enhance/red_eye_correction.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "enhance/float_image.h"
#include "enhance/red_eye_rules.h"

namespace orvantix::enhance {

namespace {

using namespace red_eye;

// The search window, 1-based and inclusive like the click.
struct Window {
    std::int32_t x1, x2, y1, y2;
};

// A growth admits a pixel only next to the region, and the search window always holds every
// neighbour of every region pixel (it starts two pixels around the first one and grows around
// each admitted pixel). So a pass admits exactly the pixels next to the region that pass their
// test, whatever order the window scan would take, and the window ends as the bounding box of
// what was admitted. Only the neighbours of the last pass's additions can change their verdict,
// so each pass looks at those alone.
class RegionGrowth {
public:
    explicit RegionGrowth(const Image& picture)
        : m_image(rawFloatImage(picture)),
          m_width(picture.width()),
          m_height(picture.height()),
          m_inRegion(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0),
          m_visited(m_inRegion.size(), 0) {}

    FloatImage& image() { return m_image; }
    const Window& window() const { return m_window; }
    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }

    std::size_t index(std::int32_t i, std::int32_t j) const {
        return static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(i - 1);
    }
    const float* values(std::int32_t i, std::int32_t j) const {
        return m_image.data() + 3 * index(i, j);
    }
    double excessAt(std::int32_t i, std::int32_t j) const {
        const float* v = values(i, j);
        return excess(v[0], v[1], v[2]);
    }
    bool inRegion(std::int32_t i, std::int32_t j) const { return m_inRegion[index(i, j)] != 0; }
    void leaveRegion(std::int32_t i, std::int32_t j) { m_inRegion[index(i, j)] = 0; }

    /// Starts a region of the one pixel (i, j) with the window two pixels around it.
    void startAt(std::int32_t i, std::int32_t j) {
        for (const Pixel& member : m_members) m_inRegion[index(member.i, member.j)] = 0;
        m_members.clear();
        m_members.push_back({i, j});
        m_inRegion[index(i, j)] = 1;
        m_window = {std::max(1, i - 2), std::min(m_width, i + 2), std::max(1, j - 2), std::min(m_height, j + 2)};
    }

    /// Passes with the 3 x 3 neighbourhood until one admits nothing; `admits(i, j)` judges a
    /// pixel outside the region.
    template <typename Admits>
    void grow(Admits admits) {
        std::vector<Pixel> frontier = m_members;
        std::vector<Pixel> admitted;
        while (!frontier.empty()) {
            ++m_pass;
            admitted.clear();
            for (const Pixel& from : frontier)
                for (std::int32_t j = std::max(1, from.j - 1); j <= std::min(m_height, from.j + 1); ++j)
                    for (std::int32_t i = std::max(1, from.i - 1); i <= std::min(m_width, from.i + 1); ++i)
                        if (firstVisitThisPass(i, j) && !inRegion(i, j) && admits(i, j)) admitted.push_back({i, j});
            frontier.clear();
            join(admitted, frontier);
        }
    }

    /// One widening step: every pixel outside the region with a left, right, upper or lower
    /// neighbour in it. Pixels without red are admitted but stay outside, so they come back in
    /// the next step.
    void widen() {
        ++m_pass;
        std::vector<Pixel> admitted;
        const auto consider = [&](std::int32_t i, std::int32_t j) {
            if (i >= 1 && i <= m_width && j >= 1 && j <= m_height && firstVisitThisPass(i, j) && !inRegion(i, j))
                admitted.push_back({i, j});
        };
        const std::vector<Pixel>& sources = m_widenedOnce ? m_lastJoined : m_members;
        for (const Pixel& from : sources) {
            consider(from.i - 1, from.j);
            consider(from.i + 1, from.j);
            consider(from.i, from.j - 1);
            consider(from.i, from.j + 1);
        }
        for (const Pixel& redless : m_lastRedless) consider(redless.i, redless.j);
        m_widenedOnce = true;
        m_lastJoined.clear();
        join(admitted, m_lastJoined);
    }

    /// Smallest or largest excess among the region's pixels in the 3 x 3 block around (i, j).
    template <typename Better>
    double extremeNeighbourExcess(std::int32_t i, std::int32_t j, Better better) const {
        double extreme = 0.0;
        bool found = false;
        for (std::int32_t nj = std::max(1, j - 1); nj <= std::min(m_height, j + 1); ++nj)
            for (std::int32_t ni = std::max(1, i - 1); ni <= std::min(m_width, i + 1); ++ni) {
                if ((ni == i && nj == j) || !inRegion(ni, nj)) continue;
                const double e = excessAt(ni, nj);
                if (!found || better(e, extreme)) extreme = e;
                found = true;
            }
        return extreme;
    }

private:
    struct Pixel {
        std::int32_t i, j;
    };

    bool firstVisitThisPass(std::int32_t i, std::int32_t j) {
        std::int32_t& stamp = m_visited[index(i, j)];
        if (stamp == m_pass) return false;
        stamp = m_pass;
        return true;
    }

    // The end of a pass: the window grows around every admitted pixel and those with red join.
    void join(const std::vector<Pixel>& admitted, std::vector<Pixel>& joined) {
        m_lastRedless.clear();
        for (const Pixel& p : admitted) {
            m_window.x1 = std::max(1, std::min(m_window.x1, p.i - 1));
            m_window.x2 = std::min(m_width, std::max(m_window.x2, p.i + 1));
            m_window.y1 = std::max(1, std::min(m_window.y1, p.j - 1));
            m_window.y2 = std::min(m_height, std::max(m_window.y2, p.j + 1));
            if (values(p.i, p.j)[0] == 0.0f) {
                m_lastRedless.push_back(p);
                continue;
            }
            m_inRegion[index(p.i, p.j)] = 1;
            m_members.push_back(p);
            joined.push_back(p);
        }
    }

    FloatImage m_image;
    std::int32_t m_width;
    std::int32_t m_height;
    std::vector<std::uint8_t> m_inRegion;
    std::vector<std::int32_t> m_visited;
    std::int32_t m_pass = 0;
    Window m_window{1, 1, 1, 1};
    std::vector<Pixel> m_members;
    std::vector<Pixel> m_lastJoined;
    std::vector<Pixel> m_lastRedless;
    bool m_widenedOnce = false;
};

struct Rectangle {
    std::int32_t firstColumn, lastColumn, firstRow, lastRow;
};

// Gives the region's pixels inside `area` the red of their green and blue, scaled so that the
// region's red share becomes that of the other pixels there. Returns false, changing nothing,
// when there is no share to compare (no surrounding pixel with red, or no region pixel left).
bool recolour(RegionGrowth& growth, const Rectangle& area) {
    // A region pixel whose green and blue are 0 gets red 0: it leaves the region and counts
    // among the surroundings with its old colour.
    const auto newRed = [&](std::int32_t i, std::int32_t j) {
        const float* v = growth.values(i, j);
        return clampLevel((static_cast<double>(v[1]) + v[2]) * 0.5);
    };
    double regionSum = 0.0;
    double surroundSum = 0.0;
    long regionCount = 0;
    long surroundCount = 0;
    for (std::int32_t j = area.firstRow; j <= area.lastRow; ++j)
        for (std::int32_t i = area.firstColumn; i <= area.lastColumn; ++i) {
            const float* v = growth.values(i, j);
            const float red = growth.inRegion(i, j) ? newRed(i, j) : 0.0f;
            if (red != 0.0f) {
                regionSum += redShare(red, v[1], v[2]);
                ++regionCount;
            } else if (v[0] != 0.0f) {
                surroundSum += redShare(v[0], v[1], v[2]);
                ++surroundCount;
            }
        }
    if (regionCount == 0 || surroundCount == 0) return false;
    const double factor =
        (surroundSum / static_cast<double>(surroundCount)) / (regionSum / static_cast<double>(regionCount));
    for (std::int32_t j = area.firstRow; j <= area.lastRow; ++j)
        for (std::int32_t i = area.firstColumn; i <= area.lastColumn; ++i) {
            if (!growth.inRegion(i, j)) continue;
            const float red = newRed(i, j);
            if (red != 0.0f) growth.image().data()[3 * growth.index(i, j)] = clampLevel(factor * red);
        }
    return true;
}

// The correction up to the recolouring; false when the click is refused or nothing changes.
bool growAndRecolour(RegionGrowth& growth, std::int32_t xs, std::int32_t ys, ProgressSink& progress) {
    xs = std::clamp(xs, 1, growth.width());
    ys = std::clamp(ys, 1, growth.height());
    progress.advance();

    const float* seed = growth.values(xs, ys);
    const bool seedPasses = passesSeedTest(seed[0], seed[1], seed[2]);
    progress.advance();
    if (!seedPasses) return false;

    growth.startAt(xs, ys);
    growth.grow([&](std::int32_t i, std::int32_t j) {
        const float* v = growth.values(i, j);
        if (!isUphillCandidate(v[0], v[1], v[2])) return false;
        const double smallest = growth.extremeNeighbourExcess(i, j, [](double e, double m) { return e < m; });
        return smallest != 0.0 && excess(v[0], v[1], v[2]) >= smallest;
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
    growth.grow([&](std::int32_t i, std::int32_t j) {
        double largest = growth.extremeNeighbourExcess(i, j, [](double e, double m) { return e > m; });
        if (largest <= 0.0) largest = 0.0;
        return admitsDownhill(growth.excessAt(i, j), largest, peak);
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
    const bool changed = recolour(growth, area);
    progress.advance();
    return changed;
}

}  // namespace

void correctRedEye(Image& picture, std::int32_t seedColumn, std::int32_t seedRow, ProgressSink& progress) {
    progress.open(10.0f);
    RegionGrowth growth(picture);
    const bool changed = growAndRecolour(growth, seedColumn, seedRow, progress);
    progress.close();
    if (changed) writeRawFloatImage(growth.image(), picture);
}

}  // namespace orvantix::enhance
