/*
 * Drives the Manual Noise dialog through its stages: shown() moves Created to Precomputing, and
 * sliderReleased() moves Ready to Computing. work() runs the pending session call, and workDone()
 * returns to Ready. accept() and cancel() end the dialog only when no work is pending, while
 * fail() ends it at once. The session and the showResult callback are shared with the command that
 * owns the picture.
 */
#include "shell/manual_noise_dialog_form.h"

#include <algorithm>
#include <utility>

namespace orvantix::shell {

ManualNoiseDialogForm::ManualNoiseDialogForm(enhance::ManualNoiseSession& session,
                                             std::function<void()> showResult)
    : m_session(session), m_showResult(std::move(showResult)) {}

std::optional<ManualNoiseDialogForm::BarPlacement> ManualNoiseDialogForm::progressBar() const {
    if (m_stage == Stage::Precomputing) return BarPlacement{.width = kPrecomputeBarWidth};
    if (m_stage == Stage::Computing) return BarPlacement{.width = kComputeBarWidth};
    return std::nullopt;
}

bool ManualNoiseDialogForm::shown() {
    if (m_stage != Stage::Created) return false;
    m_stage = Stage::Precomputing;
    return true;
}

void ManualNoiseDialogForm::sliderMoved(int position) {
    if (m_stage == Stage::Ready || m_stage == Stage::Created)
        m_sliderPosition = std::clamp(position, kSliderMinimum, kSliderMaximum);
}

bool ManualNoiseDialogForm::sliderReleased(int position) {
    if (m_stage != Stage::Ready) return false;
    m_sliderPosition = std::clamp(position, kSliderMinimum, kSliderMaximum);
    // A release where the last computation already stood starts no work, e.g. releasing at 0 just
    // after opening.
    if (m_sliderPosition == m_session.lastComputedPosition()) return false;
    m_stage = Stage::Computing;
    return true;
}

void ManualNoiseDialogForm::work(ProgressSink& progress) {
    if (m_stage == Stage::Precomputing)
        m_session.precompute(progress);
    else if (m_stage == Stage::Computing)
        m_session.releaseSlider(m_sliderPosition, progress);
}

void ManualNoiseDialogForm::workDone() {
    if (!busy()) return;
    // Read before the stage becomes Ready, so that only a computation, not the precomputation,
    // shows a result.
    const bool computed = m_stage == Stage::Computing;
    m_stage = Stage::Ready;
    if (computed) m_showResult();
}

bool ManualNoiseDialogForm::accept() {
    if (busy() || m_stage == Stage::Ended) return false;
    m_stage = Stage::Ended;
    return true;
}

bool ManualNoiseDialogForm::cancel() {
    if (busy() || m_stage == Stage::Ended) return false;
    m_session.cancel();
    m_stage = Stage::Ended;
    m_cancelled = true;
    // Shows the picture the session has just put back.
    m_showResult();
    return true;
}

void ManualNoiseDialogForm::fail() {
    // Unlike accept and cancel, this ends even a busy stage.
    m_stage = Stage::Ended;
    m_failed = true;
}

}  // namespace orvantix::shell
