#pragma once

#include "document/image.h"
#include "document/progress.h"
#include "enhance/histogram/histogram.h"
#include "enhance/balance/manual_balance_session.h"
#include "files/dialog_values.h"
#include "geometry/view_geometry.h"
#include "shell/platform.h"

#include <functional>
#include <string>

namespace orvantix::shell {

using enhance::BalanceSlider;
using enhance::Distribution;

/// Where the Manual Balance plot lies in the dialog's client area, in pixels. The white field
/// spans kLeft..kRight and kTop..kBottom, both ends included; the black frame around it is one
/// pixel wider on every side.
namespace balance_plot {
inline constexpr int kLeft = 271;
inline constexpr int kTop = 28;
inline constexpr int kRight = 528;
inline constexpr int kBottom = 157;
/// The frame, right and bottom exclusive: (270, 27), 260 x 132.
inline constexpr geometry::Rect kFrame{kLeft - 1, kTop - 1, kRight + 2, kBottom + 2};
}  // namespace balance_plot

/// The plot's field as drawn: pixel (x, y) of the result is client pixel (kLeft + x, kTop + y).
/// White, a grey grid, the selected distribution's bars and its two cut levels as dashed lines,
/// then with `showAll` the other three distributions as curves (the brightness curve two pixels
/// thick). Lines include both their ends; what would fall outside the field is not drawn.
Image drawBalancePlot(const enhance::HistogramAnalysis& analysis, Distribution selected,
                      bool showAll);

/// The Manual Balance dialog without widgets: the four sliders, the five switches, the plot and
/// its cut-level dragging, and the picture the main window shows.
///
/// Every computation writes a preview of its own, so it may run on another thread while the
/// main window goes on painting the picture on display; once it is done, computationFinished()
/// (on the UI thread) puts the preview on display. Between a computation's start and
/// computationFinished() nothing else of the form may be called.
class ManualBalanceDialogForm final : public DialogForm {
public:
    /// A computation to run, on any thread, with the local progress bar as its sink.
    using Computation = std::function<void(ProgressSink&)>;
    /// Told each time another picture is on display (after a computation, and on Cancel).
    using PictureShown = std::function<void()>;

    static constexpr int kPageStep = 5;
    static constexpr int kLineStep = 1;
    static constexpr int kTickInterval = 5;

    /// Opens over `shown`, the picture on display (not empty), which must outlive the form:
    /// keeps a preview for the computations and the adjustment base, and analyses it. The
    /// picture as it was at opening is the caller's to keep (the history already holds it). Throws std::bad_alloc when those copies do not fit, having changed nothing.
    ManualBalanceDialogForm(Image& shown, const files::ManualBalanceSwitches& switches,
                            PictureShown pictureShown);

    DialogKind kind() const override { return DialogKind::ManualBalance; }

    // ---- sliders ---------------------------------------------------------------------------

    static int minimum(BalanceSlider slider) { return enhance::ManualBalanceSession::minimum(slider); }
    static int maximum(BalanceSlider slider) { return enhance::ManualBalanceSession::maximum(slider); }
    int sliderPosition(BalanceSlider slider) const { return m_session.value(slider); }
    /// The value beside the slider: a decimal integer, with a minus sign when negative.
    std::string valueText(BalanceSlider slider) const;

    /// The thumb is being dragged: only the value text follows.
    void sliderMoved(BalanceSlider slider, int position);
    /// The thumb was released, or a key or page step ended, at `position`. Returns the
    /// computation to run when the value differs from the one last computed, else nothing.
    Computation sliderReleased(BalanceSlider slider, int position);
    /// "Adjust Histogram": the computation that stretches the selected distribution between its
    /// cut levels and starts the sliders again from 0.
    Computation adjustHistogramPressed();
    /// After a computation has run: its picture goes on display and the plot shows its analysis.
    void computationFinished();

    // ---- switches --------------------------------------------------------------------------

    bool channelChecked(Distribution distribution) const;
    bool showAllChecked() const { return m_switches.showAll == 1; }
    /// "BW", "R", "G" or "B": that one on, the other three off.
    void channelClicked(Distribution distribution);
    /// "Show All" toggles.
    void showAllClicked();
    const files::ManualBalanceSwitches& switches() const { return m_switches; }
    /// Whether any of the five switches differs from its value at opening.
    bool switchesChanged() const { return !(m_switches == m_switchesAtOpening); }

    // ---- the plot --------------------------------------------------------------------------

    /// The plot's field as it is to be drawn now (drawBalancePlot()).
    Image plot() const;
    /// Whether client x lies on the selected distribution's dark or bright cut line.
    bool isOnCutLine(int clientX) const;
    /// The left button went down at client x: grabs the cut line there, if any.
    bool plotPressed(int clientX);
    /// The pointer moved to client x with the button down: a grabbed cut follows. Returns
    /// whether a cut moved.
    bool plotDragged(int clientX);
    /// The left button went up at client x: a last move, then the grab ends.
    bool plotReleased(int clientX);
    bool isDraggingCut() const { return m_session.isDragging(); }
    /// While the button is down the pointer stays on the plot: `client` moved to its nearest
    /// point on the field.
    static geometry::Point keptOnPlot(geometry::Point client);

    // ---- closing ---------------------------------------------------------------------------

    /// Cancel: `opened`, the picture as it was at opening, goes back on display.
    void cancel(Image opened);

    const enhance::ManualBalanceSession& session() const { return m_session; }

private:
    Distribution selected() const { return m_session.selected(); }

    Image& m_shown;
    Image m_preview;
    enhance::ManualBalanceSession m_session;
    files::ManualBalanceSwitches m_switches;
    files::ManualBalanceSwitches m_switchesAtOpening;
    PictureShown m_pictureShown;
};

}  // namespace orvantix::shell
