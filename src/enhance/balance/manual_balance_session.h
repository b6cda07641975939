#pragma once

#include <optional>

#include "document/image.h"
#include "document/progress.h"
#include "enhance/balance/manual_balance.h"
#include "enhance/histogram/histogram.h"

namespace orvantix::enhance {

enum class BalanceSlider { Brightness, Saturation, Contrast, DarkArea };

/// The Manual Balance dialog's state without any widgets: the adjustment base, the four
/// sliders (current and last-applied values), the selected distribution, the histogram
/// analysis the plot shows, and the dragging of its cut levels. The working picture always
/// equals the base with the applied slider values. Keeping a restore copy for Cancel and the
/// undo entry stays with the caller.
class ManualBalanceSession {
public:
    /// Starts on `working` (not empty), which must outlive the session and is changed only
    /// through it while the dialog is open: copies it as the adjustment base and analyses it.
    explicit ManualBalanceSession(Image& working, Distribution selected = Distribution::Brightness);

    static int minimum(BalanceSlider slider);
    static int maximum(BalanceSlider slider);

    /// Current value, shown in the slider's label.
    int value(BalanceSlider slider) const;
    /// Value the working picture was last computed with.
    int appliedValue(BalanceSlider slider) const;

    /// The thumb moves: only the current value changes (clamped to the slider's range).
    void track(BalanceSlider slider, int position);

    /// The slider was released or a key step ended at `position`. When it differs from the last
    /// applied value the working picture is rebuilt from the base with the current values and
    /// analysed again; returns whether that happened. Progress as rebalance().
    bool release(BalanceSlider slider, int position, ProgressSink& progress);

    /// "Adjust Histogram": rebuilds the working picture from the base, stretches the selected
    /// distribution between its cut levels (as dragged, if they were), makes the result the new
    /// base, puts every slider back to 0 and analyses again. Progress: rebalance()'s open and
    /// close, then stretchDistribution()'s.
    void adjustHistogram(ProgressSink& progress);

    Distribution selected() const { return m_selected; }
    void select(Distribution distribution) { m_selected = distribution; }

    const HistogramAnalysis& analysis() const { return m_analysis; }
    const Image& adjustmentBase() const { return m_base; }

    /// How far beside a cut line, in plot pixels, the pointer still takes it.
    static constexpr int kCutLineReach = 3;
    /// Cut-level dragging in the plot; `offset` is the mouse x minus the plot's left edge.
    /// True when `offset` is within reach of the selected distribution's dark or bright cut line.
    bool isOnCutLine(int offset) const;
    /// Button down: grabs the line within reach of `offset`, if any; returns whether it did.
    bool pressPlot(int offset);
    /// Mouse move while grabbed: the grabbed cut follows within 1..256, never closer than 11
    /// to the other cut. Returns whether a cut moved.
    bool dragTo(int offset);
    /// Button up: a last move to `offset` (the grabbed position stays), then the grab ends.
    /// Returns whether a cut moved.
    bool releasePlot(int offset);
    bool isDragging() const { return m_dragging; }

private:
    /// The position of the cut line within reach of `offset`, if any.
    std::optional<int> cutLineNear(int offset) const;
    bool moveGrabbedCut(int offset);
    void recompute(ProgressSink& progress);
    int& current(BalanceSlider slider);

    Image& m_working;
    Image m_base;
    BalanceSliders m_current;
    BalanceSliders m_applied;
    Distribution m_selected;
    DistributionCounts m_baseCounts;  // of m_base, for the releases' analyses
    HistogramAnalysis m_analysis;
    bool m_dragging = false;
    int m_grabbed = 0;
};

}  // namespace orvantix::enhance
