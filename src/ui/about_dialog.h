#pragma once

#include "shell/platform.h"

class QWidget;

namespace orvantix::ui {

/// The modal About dialog over `owner`, showing an `AboutForm`.
shell::DialogOutcome showAboutDialog(QWidget* owner, shell::DialogForm& form);

}  // namespace orvantix::ui
