#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/image.h"
#include "document/progress.h"
#include "enhance/common/float_image.h"

namespace orvantix::enhance {

/// The computation behind one opening of the Manual Noise Reduction dialog: an edge-preserving
/// smoothing whose spatial reach follows a slider, recomputed from the unfiltered picture at
/// every slider release. Opening prepares the float image (v / 255) and its backup; the one-time
/// precomputation stores, per interior pixel and channel, the sums of range weights and weighted
/// values over the three rings of its 7 x 7 neighbourhood; each slider release then only
/// combines those sums with the position's spatial weights, stretches the result to 0..1 and
/// writes it into the picture. Cancel puts the picture back as it was.
///
/// The picture is borrowed: it must outlive the session and keep its size; the session rewrites
/// it at each computation and at `cancel`. Memory: 12 bytes per pixel for the float image, 3 for
/// a copy of the picture as it came (the float backup is v / 255 of it, so it is rebuilt from
/// those bytes, exactly, whenever it is needed), 72 more per interior pixel once precomputed. Single-threaded use (the
/// session itself runs its loops on every core).
class ManualNoiseSession {
public:
    /// What a session needs per pixel at its peak, the picture's own 3 bytes included: the
    /// float image, the copy of the picture and the ring sums.
    static constexpr std::uint64_t kBytesPerPixel = 3 + 12 + 3 + 72;

    explicit ManualNoiseSession(Image& picture);
    ~ManualNoiseSession();
    ManualNoiseSession(const ManualNoiseSession&) = delete;
    ManualNoiseSession& operator=(const ManualNoiseSession&) = delete;

    /// The one-time precomputation: on the first call fills the ring sums (progress opened with
    /// step 100 / (height - 6), advanced once per interior row, closed); later calls do nothing.
    void precompute(ProgressSink& progress);
    bool isPrecomputed() const { return m_precomputed; }

    /// The slider stands at `position` (0..100) while it is being dragged: only remembered.
    void moveSlider(int position) { m_sliderPosition = position; }
    /// The slider was released at `position` (0..100). When that differs from the last computed
    /// position, filters at it (progress: step 100 / (height - 3), height - 3 advances), writes
    /// the result into the picture and returns true; otherwise does nothing and returns false.
    /// Precomputes first, without progress, if that has not happened yet. Throws
    /// std::invalid_argument for a position outside 0..100.
    bool releaseSlider(int position, ProgressSink& progress);
    /// Filters at `position` (0..100) whatever the last computed position was, as a script that
    /// asks for a strength expects (0 is the weakest filter, s = 1); otherwise as `releaseSlider`.
    /// The dialog's rule that a release where the slider already stood computes nothing is
    /// `releaseSlider`'s alone.
    void computeAt(int position, ProgressSink& progress);
    int sliderPosition() const { return m_sliderPosition; }
    /// 0 until the first computation.
    int lastComputedPosition() const { return m_lastComputedPosition; }

    /// Cancel: the picture and the float image go back to the values they had when the session
    /// started. (OK needs no call: the picture already holds the last result.)
    void cancel();

private:
    void compute(int position, ProgressSink& progress);

    Image& m_picture;
    /// The float image. After a computation its frame holds the stretched values the next
    /// computation starts from, while its interior keeps the unstretched filter result: only
    /// the picture needs the interior stretched.
    FloatImage m_image;
    /// The picture as the session found it: the unfiltered levels.
    Image m_original;
    /// The ring sums of interior row y: six planes W1, V1, W2, V2, W3, V3 of `m_planeValues`
    /// values (three channels per interior pixel).
    float* ringSumsOfRow(std::int32_t y);

    /// Per interior pixel and channel: W1, V1, W2, V2, W3, V3 (72 bytes per pixel). The centre's
    /// own sums (weight 1, value c) follow from the original level.
    std::unique_ptr<float[]> m_ringSums;
    std::size_t m_planeValues = 0;
    bool m_precomputed = false;
    int m_sliderPosition = 0;
    int m_lastComputedPosition = 0;
};

/// The dialog driven by a script: opens a session on `picture`, precomputes, releases the slider
/// at each of `positions` (0..100) in turn and keeps the result, as OK does. A release at the
/// last computed position computes nothing, as in the dialog (so does a first release at 0).
/// `progress` sees the precomputation and each computation open and close in turn. Throws
/// std::invalid_argument, before changing anything, for a position outside 0..100.
void runManualNoiseReduction(Image& picture, const std::vector<int>& positions, ProgressSink& progress);

}  // namespace orvantix::enhance
