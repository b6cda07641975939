#pragma once

#include "shell/platform.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace orvantix::ui {

/// The Qt name filter for one entry: the description as the user reads it, followed by its
/// globs in both letter cases in parentheses (this platform's file names are case-sensitive,
/// and the dialog hides the parenthesised part). "PNG Files (*.PNG)" with "*.PNG;" gives
/// "PNG Files (*.PNG) (*.PNG *.png)".
QString nameFilter(const shell::FileFilter& filter);
QStringList nameFilters(const std::vector<shell::FileFilter>& filters);

/// The 1-based index of the entry of `filters` that a dialog's selected name filter names; 0 when
/// none does. The widget dialog reports the full name filter, or only the text its type list
/// shows (the description, spaces simplified) when it hides the globs.
int filterIndexOf(const QString& selectedNameFilter,
                  const std::vector<shell::FileFilter>& filters);

enum class FileDialogKind { Open, Save };

/// Runs the modal Open or Save dialog owned by `owner` with the request's filters, selected
/// filter, initial path or else initial folder. The Open dialog accepts one existing file (or
/// several, of one folder, when the request asks for multiple files); the
/// Save dialog neither asks about replacing a file nor adds an extension (the application
/// settles the final name and asks about that). A chosen file comes back with the index of the
/// type the user had selected.
shell::FileDialogResult runFileDialog(QWidget* owner, FileDialogKind kind,
                                      const shell::FileDialogRequest& request);

}  // namespace orvantix::ui
