#include "ui/editor_dialogs.h"

#include "ui/about_dialog.h"
#include "ui/main_window.h"

namespace orvantix::ui {

void registerEditorDialogs(MainWindow& window) {
    window.registerDialog(shell::DialogKind::About, showAboutDialog);
}

}  // namespace orvantix::ui
