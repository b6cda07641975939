/*
 * Draws the Manual Balance plot and carries the dialog form's logic. PlotCanvas holds an RGB field
 * the size of the plot and clips every pixel given in client coordinates; the draw helpers layer a
 * grid, bars, dashed cut lines and optional curves onto it. The form forwards slider, channel and
 * plot-drag events to the ManualBalanceSession built on the preview image. Computations from
 * sliderReleased() and adjustHistogramPressed() run the session, and computationFinished() swaps
 * the preview with the picture on display and notifies the caller.
 */
#include "shell/manual_balance_dialog_form.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace orvantix::shell {
namespace {

using namespace balance_plot;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGridColour{200, 200, 200};
// Per distribution, in the order of enhance::Distribution: brightness, red, green, blue.
constexpr std::array<Rgb, 4> kBarColours = {Rgb{0, 0, 0}, Rgb{255, 0, 0}, Rgb{0, 255, 0},
                                            Rgb{0, 0, 255}};
constexpr std::array<Rgb, 4> kCutColours = {Rgb{100, 100, 100}, Rgb{150, 0, 0}, Rgb{0, 150, 0},
                                            Rgb{0, 0, 150}};
constexpr int kGridSpacing = 64;
constexpr int kDashCount = 22;
constexpr int kDashPeriod = 6;
constexpr int kDashLength = 3;

std::size_t indexOf(Distribution distribution) { return static_cast<std::size_t>(distribution); }

/// Client pixels onto the plot's field; pixels outside it are dropped.
class PlotCanvas {
public:
    PlotCanvas() : m_field(Image::allocate(kRight - kLeft + 1, kBottom - kTop + 1)) {
        // All three white channels are 255, so filling every byte with the red value makes the
        // field white; it is 258 x 130 pixels.
        std::memset(m_field.data(), kWhite.red, m_field.byteCount());
    }

    void set(int x, int y, Rgb colour) {
        if (x < kLeft || x > kRight || y < kTop || y > kBottom) return;
        std::uint8_t* pixel = m_field.pixel(x - kLeft, y - kTop);
        pixel[0] = colour.red;
        pixel[1] = colour.green;
        pixel[2] = colour.blue;
    }

    /// A one-pixel line with both ends: at each step along the longer axis, the other
    /// coordinate rounded half away from zero.
    void line(geometry::Point from, geometry::Point to, Rgb colour) {
        const int dx = to.x - from.x;
        const int dy = to.y - from.y;
        const int steps = std::max(std::abs(dx), std::abs(dy));
        if (steps == 0) {
            set(from.x, from.y, colour);
            return;
        }
        const auto along = [steps](int i, int delta) {
            // Rounds |i * delta| / steps half up in integers. Example: (0,0) to (4,1) has 4 steps,
            // y = (2*i + 4) / 8, giving 0, 0, 1, 1, 1.
            const int magnitude = (2 * std::abs(i * delta) + steps) / (2 * steps);
            return delta < 0 ? -magnitude : magnitude;
        };
        for (int i = 0; i <= steps; ++i) set(from.x + along(i, dx), from.y + along(i, dy), colour);
    }

    void polyline(const std::vector<geometry::Point>& points, Rgb colour) {
        for (std::size_t i = 1; i < points.size(); ++i) line(points[i - 1], points[i], colour);
    }

    Image take() { return std::move(m_field); }

private:
    Image m_field;
};

int barTop(const std::array<std::int16_t, 256>& heights, int value) {
    // A height of 0 puts the top on kBottom - 1, so every bar covers at least one pixel.
    return kBottom - 1 - heights[static_cast<std::size_t>(value)];
}

void drawGrid(PlotCanvas& canvas) {
    // The border runs one pixel inside the field (x 272 and 527, y 29 and 156); the inner lines
    // fall at x 335, 399, 463 and y 60, 92, 124.
    const int left = kLeft + 1, top = kTop + 1, right = kRight - 1, bottom = kBottom - 1;
    canvas.line({left, top}, {right, top}, kGridColour);
    canvas.line({right, top}, {right, bottom}, kGridColour);
    canvas.line({right, bottom}, {left, bottom}, kGridColour);
    canvas.line({left, bottom}, {left, top}, kGridColour);
    for (int k = 1; k <= 3; ++k) {
        canvas.line({kLeft + k * kGridSpacing, top}, {kLeft + k * kGridSpacing, bottom}, kGridColour);
        canvas.line({left, kTop + k * kGridSpacing / 2}, {right, kTop + k * kGridSpacing / 2},
                    kGridColour);
    }
}

void drawBars(PlotCanvas& canvas, const std::array<std::int16_t, 256>& heights, Rgb colour) {
    // Value v sits in column kLeft + 1 + v, so values 0 to 255 span columns 272 to 527.
    for (int v = 0; v < 256; ++v)
        canvas.line({kLeft + 1 + v, kBottom - 1}, {kLeft + 1 + v, barTop(heights, v)}, colour);
}

void drawCutLine(PlotCanvas& canvas, int cut, Rgb colour) {
    for (int k = 0; k < kDashCount; ++k) {
        // Four-pixel dashes, both ends drawn, every six pixels from y 156 up to y 30; the lowest
        // dash is clipped at kBottom. The column kLeft + cut is the x that plotOffset() maps back
        // to cut.
        const int from = kBottom - 1 - kDashPeriod * k;
        canvas.line({kLeft + cut, from}, {kLeft + cut, from + kDashLength}, colour);
    }
}

/// One distribution's curve; the brightness curve goes one pixel lower at every value, which
/// makes it two pixels thick.
void drawCurve(PlotCanvas& canvas, const std::array<std::int16_t, 256>& heights,
               Distribution distribution) {
    const bool thick = distribution == Distribution::Brightness;
    std::vector<geometry::Point> points;
    for (int v = 0; v < 256; ++v) {
        points.push_back({kLeft + 1 + v, barTop(heights, v)});
        // Both points of each value join the polyline, so the vertical step between neighbouring
        // values is drawn too.
        if (thick) points.push_back({kLeft + 1 + v, barTop(heights, v) + 1});
    }
    canvas.polyline(points, kBarColours[indexOf(distribution)]);
}

Distribution selectedBy(const files::ManualBalanceSwitches& switches) {
    // When several saved switches are on, red wins over green and green over blue; none on means
    // brightness.
    if (switches.red == 1) return Distribution::Red;
    if (switches.green == 1) return Distribution::Green;
    if (switches.blue == 1) return Distribution::Blue;
    return Distribution::Brightness;
}

int plotOffset(int clientX) { return clientX - kLeft; }

}  // namespace

Image drawBalancePlot(const enhance::HistogramAnalysis& analysis, Distribution selected,
                      bool showAll) {
    PlotCanvas canvas;
    drawGrid(canvas);
    // Layered in order: grid, the selected bars, its cut lines, then the other curves on top.
    drawBars(canvas, analysis.heightsOf(selected), kBarColours[indexOf(selected)]);
    const enhance::CutLevels& cuts = analysis.cutLevelsOf(selected);
    drawCutLine(canvas, cuts.dark, kCutColours[indexOf(selected)]);
    drawCutLine(canvas, cuts.bright, kCutColours[indexOf(selected)]);
    if (showAll) {
        // Brightness first, then the colour channels in the order red, green, blue.
        for (const Distribution other : {Distribution::Brightness, Distribution::Red,
                                         Distribution::Green, Distribution::Blue})
            if (other != selected) drawCurve(canvas, analysis.heightsOf(other), other);
    }
    return canvas.take();
}

ManualBalanceDialogForm::ManualBalanceDialogForm(Image& shown,
                                                 const files::ManualBalanceSwitches& switches,
                                                 PictureShown pictureShown)
    : m_shown(shown),
      m_preview(shown.copy()),
      m_session(m_preview, selectedBy(switches)),
      m_switches(switches),
      m_switchesAtOpening(switches),
      m_pictureShown(std::move(pictureShown)) {}

std::string ManualBalanceDialogForm::valueText(BalanceSlider slider) const {
    return std::to_string(m_session.value(slider));
}

void ManualBalanceDialogForm::sliderMoved(BalanceSlider slider, int position) {
    m_session.track(slider, position);
}

ManualBalanceDialogForm::Computation ManualBalanceDialogForm::sliderReleased(BalanceSlider slider,
                                                                             int position) {
    m_session.track(slider, position);
    // An empty Computation means there is nothing to run, because the released value is already
    // the applied one.
    if (m_session.value(slider) == m_session.appliedValue(slider)) return {};
    // Captures this, so the form must outlive the computation.
    return [this, slider, position](ProgressSink& progress) {
        m_session.release(slider, position, progress);
    };
}

ManualBalanceDialogForm::Computation ManualBalanceDialogForm::adjustHistogramPressed() {
    return [this](ProgressSink& progress) { m_session.adjustHistogram(progress); };
}

void ManualBalanceDialogForm::computationFinished() {
    // The picture on display becomes the preview's buffer for the next computation, which
    // rebuilds it whole from the adjustment base.
    std::swap(m_shown, m_preview);
    m_pictureShown();
}

bool ManualBalanceDialogForm::channelChecked(Distribution distribution) const {
    return selected() == distribution;
}

void ManualBalanceDialogForm::channelClicked(Distribution distribution) {
    // Exactly one of the four channel switches ends up 1.
    m_switches.blackAndWhite = distribution == Distribution::Brightness ? 1 : 0;
    m_switches.red = distribution == Distribution::Red ? 1 : 0;
    m_switches.green = distribution == Distribution::Green ? 1 : 0;
    m_switches.blue = distribution == Distribution::Blue ? 1 : 0;
    m_session.select(distribution);
}

// Any value other than 1 counts as off and becomes 1.
void ManualBalanceDialogForm::showAllClicked() { m_switches.showAll = showAllChecked() ? 0 : 1; }

Image ManualBalanceDialogForm::plot() const {
    return drawBalancePlot(m_session.analysis(), selected(), showAllChecked());
}

bool ManualBalanceDialogForm::isOnCutLine(int clientX) const {
    return m_session.isOnCutLine(plotOffset(clientX));
}

bool ManualBalanceDialogForm::plotPressed(int clientX) {
    return m_session.pressPlot(plotOffset(clientX));
}

bool ManualBalanceDialogForm::plotDragged(int clientX) {
    return m_session.dragTo(plotOffset(clientX));
}

bool ManualBalanceDialogForm::plotReleased(int clientX) {
    return m_session.releasePlot(plotOffset(clientX));
}

geometry::Point ManualBalanceDialogForm::keptOnPlot(geometry::Point client) {
    // Both ends are included, matching the field's extent.
    return {std::clamp(client.x, kLeft, kRight), std::clamp(client.y, kTop, kBottom)};
}

void ManualBalanceDialogForm::cancel(Image opened) {
    // Moves the picture into the caller's displayed image, then notifies so the view repaints.
    m_shown = std::move(opened);
    m_pictureShown();
}

}  // namespace orvantix::shell
