#pragma once

#include "shell/platform.h"

class QWidget;

namespace orvantix::ui {

/// The modal Resize dialog over `owner`, its widgets following a `ResizeDialogForm`. Each
/// control carries its number as object name ("1021" the width field, "1018" its up-down with
/// "up" and "down" arrows, "1087" the slider, "1" OK, "2" Cancel).
shell::DialogOutcome showResizeDialog(QWidget* owner, shell::DialogForm& form);

}  // namespace orvantix::ui
