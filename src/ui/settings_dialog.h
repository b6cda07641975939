#pragma once

#include "shell/platform.h"

class QWidget;

namespace orvantix::ui {

/// The modal Settings dialog over `owner`, bound to a `shell::SettingsDialogForm`: every box, the
/// check box and the buttons report to the form and show what it holds.
shell::DialogOutcome showSettingsDialog(QWidget* owner, shell::DialogForm& form);

}  // namespace orvantix::ui
