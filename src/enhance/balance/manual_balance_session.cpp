/*
 * Keeps the dialog state as plain data. Slider moves change only m_current. A release that changes
 * a value rebuilds m_working from m_base and replaces m_analysis, and Adjust Histogram folds the
 * adjustment into a new base with all sliders back at 0. The plot's cut levels live inside
 * m_analysis, so dragging edits the analysis directly, and the next release or Adjust Histogram
 * replaces them with fresh levels. A drag is a press, moves and a release, tracked by m_dragging
 * and by m_grabbed, the grabbed line's current position.
 */
#include "enhance/balance/manual_balance_session.h"

#include "enhance/balance/manual_balance_release.h"

#include <algorithm>
#include <cstdlib>

namespace orvantix::enhance {
namespace {

// Returns the member for the slider. The return after the switch covers values outside the four
// enumerators.
int& field(BalanceSliders& sliders, BalanceSlider slider) {
    switch (slider) {
    case BalanceSlider::Brightness: return sliders.brightness;
    case BalanceSlider::Saturation: return sliders.saturation;
    case BalanceSlider::Contrast: return sliders.contrast;
    case BalanceSlider::DarkArea: return sliders.darkArea;
    }
    return sliders.brightness;
}

// Takes the sliders by value so the non-const field() can read them.
int fieldValue(BalanceSliders sliders, BalanceSlider slider) { return field(sliders, slider); }

// The plot is 256 values wide plus its frame; a cut may be dragged onto 1..256.
constexpr int kFirstDragPosition = 1;
constexpr int kLastDragPosition = 256;
// The two cut levels stay more than this apart while dragged.
constexpr int kCutSeparation = 10;

std::int64_t pixelCountOf(const Image& picture) {
    return static_cast<std::int64_t>(picture.width()) * picture.height();
}

}  // namespace

// m_analysis is built from m_baseCounts, so m_baseCounts must stay declared before m_analysis in
// the class.
ManualBalanceSession::ManualBalanceSession(Image& working, Distribution selected)
    : m_working(working),
      m_base(working.copy()),
      m_selected(selected),
      m_baseCounts(countDistributions(working)),
      m_analysis(analysisOfCounts(m_baseCounts, pixelCountOf(working))) {}

int ManualBalanceSession::minimum(BalanceSlider slider) { return slider == BalanceSlider::DarkArea ? 0 : -50; }

int ManualBalanceSession::maximum(BalanceSlider slider) { return slider == BalanceSlider::DarkArea ? 100 : 50; }

int ManualBalanceSession::value(BalanceSlider slider) const { return fieldValue(m_current, slider); }

int ManualBalanceSession::appliedValue(BalanceSlider slider) const { return fieldValue(m_applied, slider); }

int& ManualBalanceSession::current(BalanceSlider slider) { return field(m_current, slider); }

void ManualBalanceSession::track(BalanceSlider slider, int position) {
    current(slider) = std::clamp(position, minimum(slider), maximum(slider));
}

bool ManualBalanceSession::release(BalanceSlider slider, int position, ProgressSink& progress) {
    track(slider, position);
    // Coming back to the applied value, for example by dragging away and back, costs nothing.
    if (value(slider) == appliedValue(slider)) return false;
    field(m_applied, slider) = value(slider);
    recompute(progress);
    return true;
}

void ManualBalanceSession::recompute(ProgressSink& progress) {
    // Rebuilds from the base with all current values, not only the released slider's.
    m_analysis = rebalanceAndAnalyse(m_base, m_baseCounts, m_working, m_current, progress);
}

void ManualBalanceSession::adjustHistogram(ProgressSink& progress) {
    rebalance(m_base, m_working, m_current, progress);
    // Uses the cut levels in m_analysis, which may have been dragged since the last analysis.
    stretchDistribution(m_working, m_selected, m_analysis.cutLevelsOf(m_selected), progress);
    m_base = m_working.copy();
    m_current = {};
    m_applied = {};
    // Counts are taken afresh because the stretch changed the picture, so no earlier counts apply.
    m_baseCounts = countDistributions(m_base);
    m_analysis = analysisOfCounts(m_baseCounts, pixelCountOf(m_base));
}

std::optional<int> ManualBalanceSession::cutLineNear(int offset) const {
    const CutLevels& cuts = m_analysis.cutLevelsOf(m_selected);
    // The cuts lie at least 11 apart, so at most one of them is within reach.
    for (const int line : {cuts.dark, cuts.bright})
        if (std::abs(offset - line) <= kCutLineReach) return line;
    return std::nullopt;
}

bool ManualBalanceSession::isOnCutLine(int offset) const { return cutLineNear(offset).has_value(); }

bool ManualBalanceSession::pressPlot(int offset) {
    const std::optional<int> line = cutLineNear(offset);
    if (!line) return false;
    // The grabbed line is remembered by position. moveGrabbedCut compares it with cuts.dark to
    // tell which cut it is.
    m_grabbed = *line;
    m_dragging = true;
    return true;
}

bool ManualBalanceSession::moveGrabbedCut(int offset) {
    // Positions outside 1..256 are refused, and nothing moves.
    if (offset < kFirstDragPosition || offset > kLastDragPosition) return false;
    CutLevels& cuts = m_analysis.cutLevelsOf(m_selected);
    if (m_grabbed == cuts.dark) {
        // With bright at 100, dark may go up to 89 (89 + 10 < 100), but 90 is refused, so the cuts
        // stay at least 11 apart.
        if (offset + kCutSeparation >= cuts.bright) return false;
        cuts.dark = offset;
    } else {
        // With dark at 20, bright may come down to 31 but not to 30.
        if (offset - kCutSeparation <= cuts.dark) return false;
        cuts.bright = offset;
    }
    return true;
}

bool ManualBalanceSession::dragTo(int offset) {
    if (!m_dragging || !moveGrabbedCut(offset)) return false;
    // Keeps m_grabbed equal to the moved cut so the next move still finds it.
    m_grabbed = offset;
    return true;
}

bool ManualBalanceSession::releasePlot(int offset) {
    if (!m_dragging) return false;
    // The grab ends even when the last move is refused.
    m_dragging = false;
    return moveGrabbedCut(offset);
}

}  // namespace orvantix::enhance
