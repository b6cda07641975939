/*
 * Hands the main window one show function for each of six dialog kinds (About, batch processing,
 * settings, resize, manual balance and manual noise reduction), so that a later request for that
 * kind opens the matching dialog.
 */
#include "ui/editor_dialogs.h"

#include "ui/about_dialog.h"
#include "ui/batch_dialog.h"
#include "ui/main_window.h"
#include "ui/manual_balance_dialog.h"
#include "ui/manual_noise_dialog.h"
#include "ui/resize_dialog.h"
#include "ui/settings_dialog.h"

namespace orvantix::ui {

void registerEditorDialogs(MainWindow& window) {
    window.registerDialog(shell::DialogKind::About, showAboutDialog);
    window.registerDialog(shell::DialogKind::BatchProcessing, showBatchDialog);
    window.registerDialog(shell::DialogKind::Settings, showSettingsDialog);
    window.registerDialog(shell::DialogKind::Resize, showResizeDialog);
    window.registerDialog(shell::DialogKind::ManualBalance, showManualBalanceDialog);
    window.registerDialog(shell::DialogKind::ManualNoiseReduction, showManualNoiseDialog);
}

}  // namespace orvantix::ui
