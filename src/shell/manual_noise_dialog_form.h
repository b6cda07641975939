#pragma once

#include "document/progress.h"
#include "enhance/noise/manual_noise_session.h"
#include "shell/platform.h"

#include <functional>
#include <optional>
#include <string_view>

namespace orvantix::shell {

/// The Manual Noise Reduction dialog without widgets: one slider from "Low" to "High", the
/// one-time precomputation when the dialog is first shown, a computation at each release where
/// the slider did not already stand, OK and Cancel. Every widget follows the stage.
///
/// The long parts (the precomputation and each computation) are `work()`: it touches only the
/// session, so it may run on another thread while the dialog keeps painting; everything else
/// runs on the UI thread and is refused while work is pending.
class ManualNoiseDialogForm final : public DialogForm {
public:
    enum class Stage {
        Created,       ///< slider at 0, the resource text over it, nothing computed
        Precomputing,  ///< the wait text and the long bar; work() fills the ring sums
        Ready,         ///< the slider answers
        Computing,     ///< the short bar; work() filters at the released position
        Ended,         ///< OK, Cancel or a failure
    };

    /// The local progress bar, in the dialog's client pixels.
    struct BarPlacement {
        int left = 8;
        int top = 65;
        int width = 0;
        int height = 15;
        friend bool operator==(const BarPlacement&, const BarPlacement&) = default;
    };

    static constexpr int kSliderMinimum = 0;
    static constexpr int kSliderMaximum = 100;
    static constexpr int kSliderPageStep = 5;
    static constexpr int kSliderLineStep = 1;
    static constexpr int kSliderTickInterval = 5;
    static constexpr int kPrecomputeBarWidth = 330;
    static constexpr int kComputeBarWidth = 185;
    /// The text control's text until the precomputation starts, and while it runs.
    static constexpr std::string_view kResourceText = "Please wait";
    static constexpr std::string_view kWaitText = "          Please wait ...";

    /// `session` works on the picture the dialog previews; `showResult` puts that picture on
    /// display, on the UI thread, after each computation and at Cancel.
    ManualNoiseDialogForm(enhance::ManualNoiseSession& session, std::function<void()> showResult);

    DialogKind kind() const override { return DialogKind::ManualNoiseReduction; }

    // ---- what the widgets show ---------------------------------------------------------------

    Stage stage() const { return m_stage; }
    int sliderPosition() const { return m_sliderPosition; }
    /// Precomputing or Computing: the controls must not act.
    bool busy() const { return m_stage == Stage::Precomputing || m_stage == Stage::Computing; }
    /// The text control exists until the precomputation has ended.
    bool waitTextShown() const { return m_stage == Stage::Created || m_stage == Stage::Precomputing; }
    /// The text control's text (with the system's default font while precomputing).
    std::string_view waitText() const {
        return m_stage == Stage::Precomputing ? kWaitText : kResourceText;
    }
    /// The local progress bar while work is pending; none otherwise.
    std::optional<BarPlacement> progressBar() const;
    /// How the dialog ended: Cancel (or the close box) put the picture back.
    bool cancelled() const { return m_cancelled; }
    /// The work ran out of memory; the dialog ended and the picture is the command's to restore.
    bool failed() const { return m_failed; }

    // ---- what the user and the platform do (UI thread) ----------------------------------------

    /// The dialog has become visible: true only the first time, when the precomputation is to
    /// run now (Created to Precomputing).
    bool shown();
    /// The thumb is being dragged: the position is remembered, nothing is computed.
    void sliderMoved(int position);
    /// The end of a drag, click or key action at `position` (0..100): true when a computation
    /// is to run (Ready to Computing), that is when the position differs from the last computed
    /// one (0 at opening). Refused while work is pending.
    bool sliderReleased(int position);
    /// The pending work: the ring sums (Precomputing) or the filter at the released position
    /// (Computing), advancing `progress`. Touches only the session, so it may run on another
    /// thread; nothing else may be called meanwhile. Throws std::bad_alloc when memory runs out.
    void work(ProgressSink& progress);
    /// The work has ended (UI thread again): back to Ready; after a computation the result is
    /// shown.
    void workDone();
    /// OK: the last result is kept. Refused while work is pending.
    bool accept();
    /// Cancel, Escape or the close box: the picture goes back to what it was and is shown.
    /// Refused while work is pending.
    bool cancel();
    /// The pending work failed (out of memory): the dialog ends at once.
    void fail();

private:
    enhance::ManualNoiseSession& m_session;
    std::function<void()> m_showResult;
    Stage m_stage = Stage::Created;
    int m_sliderPosition = 0;
    bool m_cancelled = false;
    bool m_failed = false;
};

}  // namespace orvantix::shell
