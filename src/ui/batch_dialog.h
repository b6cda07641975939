#pragma once

#include "shell/platform.h"

class QWidget;

namespace orvantix::ui {

/// The modal Batch Processing dialog over `owner`, bound to a `shell::BatchDialogForm`: every
/// control shows what the form says, and every click, edit and slider move is reported to it.
/// Accepted once OK closed it (the form then holds the run's files); any other close is
/// Cancelled, and the caller stores the values as Cancel does.
shell::DialogOutcome showBatchDialog(QWidget* owner, shell::DialogForm& form);

}  // namespace orvantix::ui
