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

enum class FileDialogKind { Open, Save };

/// Runs the modal Open or Save dialog owned by `owner` with the request's filters, selected
/// filter and initial path. The Open dialog accepts one existing file; the Save dialog asks
/// before overwriting and does not add an extension.
shell::FileDialogResult runFileDialog(QWidget* owner, FileDialogKind kind,
                                      const shell::FileDialogRequest& request);

}  // namespace orvantix::ui
