#pragma once

#include "shell/platform.h"

class QWidget;

namespace orvantix::ui {

/// The modal Manual Balance dialog over `owner`, its widgets following a
/// `ManualBalanceDialogForm`. Each control carries its number as object name ("1061"
/// Brightness, "1073" Saturation, "1062" Contrast and "1063" Dark area correction sliders with
/// their values "1068", "1074", "1064", "1069"; "1080" BW, "1077" R, "1078" G, "1079" B, "1044"
/// Show All; "1031" Adjust Histogram; "1" OK, "2" Cancel); the plot is "plot" and the local
/// progress bar "progress". Each computation runs as a background job: the windows go on
/// painting while the dialog's input waits.
shell::DialogOutcome showManualBalanceDialog(QWidget* owner, shell::DialogForm& form);

}  // namespace orvantix::ui
