#pragma once

#include "document/progress.h"

#include <functional>

class QProgressBar;
class QWidget;

namespace orvantix::ui {

/// What happened around a background job while it ran.
struct BackgroundJobOutcome {
    /// The user asked to close the guarded window (its close box, or Escape) while the work
    /// ran. The request was held back: acting on it now is the caller's part.
    bool closeRequested = false;
};

/// Runs `work` on a worker thread and returns once it has finished, keeping the application
/// alive meanwhile: a local event loop paints every window and moves `bar`. Call it on the UI
/// thread, from a dialog's handler; it is not re-entrant.
///
/// - Progress: the sink handed to `work` counts as ProgressCounter does (open goes to 0 with a
///   new step, each advance to nearest(advances x step)); each new position is posted to the UI
///   thread and shown on `bar`, held to 0..100 (a null bar shows nothing). The sink is the
///   worker's own: call it from the thread that runs `work` only.
/// - Input: while the work runs, mouse presses, double clicks, key presses, the wheel and
///   shortcuts are dropped application-wide, so no control acts, and no control is greyed. Button
///   releases and pointer moves still pass, so a widget never misses the end of a press it saw.
///   A close request of `guarded` (its close box, or Escape inside it) is held back and reported
///   in the outcome; `guarded` may be null.
/// - Data: `work` must be the only one touching its data until this returns; the UI thread goes
///   on painting what it had (a view shows its current picture, not the one being written).
/// - Errors: an exception thrown by `work` is rethrown here, on the UI thread, once the worker
///   has ended.
BackgroundJobOutcome runBackgroundJob(QWidget* guarded, QProgressBar* bar,
                                      const std::function<void(ProgressSink&)>& work);

}  // namespace orvantix::ui
