#pragma once

namespace orvantix::ui {

class MainWindow;

/// Registers the editor's modal dialogs with the main window, one per kind of form. Each
/// dialog's widgets follow its Qt-free form class; the window shows the dialog when the
/// application asks for that kind.
void registerEditorDialogs(MainWindow& window);

}  // namespace orvantix::ui
