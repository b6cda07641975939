#pragma once

#include "shell/platform.h"

class QWidget;

namespace orvantix::ui {

/// The modal Manual Noise Reduction dialog over `owner`, its widgets following a
/// `ManualNoiseDialogForm`. The precomputation starts once the dialog is visible and each
/// computation at the end of a slider action (mouse or key released, wheel turned); both run as
/// background jobs, so the windows keep painting and the bar moves. Each control carries its
/// number as object name ("1070" the slider, "1105" the wait text, "1" OK, "2" Cancel); the local
/// progress bar is "progress".
shell::DialogOutcome showManualNoiseDialog(QWidget* owner, shell::DialogForm& form);

}  // namespace orvantix::ui
