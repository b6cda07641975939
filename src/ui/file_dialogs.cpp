/*
 * Turns the shell's Qt-free file filters and dialog requests into a QFileDialog, and the dialog's
 * answer back into a shell result. nameFilter builds each type's Qt filter string, nameFilters
 * lists them in request order, and runFileDialog hands that list to the dialog. After the dialog
 * closes, filterIndexOf maps the filter it reports back to the request's 1-based entry. That
 * mapping depends on nameFilter producing the same string both times, so the two must stay in
 * step.
 */
#include "ui/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace orvantix::ui {

namespace {

// The common-dialog code of a dialog that failed in a way no other code describes.
constexpr int kDialogFailure = 0xFFFF;

}  // namespace

QString nameFilter(const shell::FileFilter& filter) {
    QStringList globs;
    // Pieces are split on ';', so a trailing separator leaves an empty piece, which is skipped;
    // spaces around each glob are trimmed off.
    const QStringList pieces = QString::fromStdString(filter.pattern).split(QLatin1Char(';'));
    for (const QString& piece : pieces) {
        const QString glob = piece.trimmed();
        if (glob.isEmpty()) {
            continue;
        }
        // Upper case is added before lower case, and a variant already listed is not added again,
        // so "*.png;*.PNG" still gives "*.PNG *.png", and a glob without letters, such as "*",
        // appears once.
        for (const QString& variant : {glob.toUpper(), glob.toLower()}) {
            if (!globs.contains(variant)) {
                globs.append(variant);
            }
        }
    }
    return QString::fromStdString(filter.description) + QStringLiteral(" (") +
           globs.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QStringList nameFilters(const std::vector<shell::FileFilter>& filters) {
    QStringList result;
    for (const shell::FileFilter& filter : filters) {
        result.append(nameFilter(filter));
    }
    return result;
}

int filterIndexOf(const QString& selectedNameFilter,
                  const std::vector<shell::FileFilter>& filters) {
    for (std::size_t i = 0; i < filters.size(); ++i) {
        if (selectedNameFilter == nameFilter(filters[i])) {
            return static_cast<int>(i) + 1;
        }
    }
    // This is the fallback for a dialog that reports only the shown description. The first entry
    // whose simplified description matches wins, so entries sharing a description cannot be told
    // apart here.
    const QString shown = selectedNameFilter.simplified();
    for (std::size_t i = 0; i < filters.size(); ++i) {
        if (shown == QString::fromStdString(filters[i].description).simplified()) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

shell::FileDialogResult runFileDialog(QWidget* owner, FileDialogKind kind,
                                      const shell::FileDialogRequest& request) {
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = nameFilters(request.filters);
    dialog.setNameFilters(filters);
    // selectedFilter is 1-based, like filterIndexOf's result; 0 or an index past the list leaves
    // the dialog's own default filter selected.
    if (request.selectedFilter >= 1 && request.selectedFilter <= filters.size()) {
        dialog.selectNameFilter(filters.at(request.selectedFilter - 1));
    }
    if (kind == FileDialogKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The file the user names is not the one written when its extension differs from the
        // chosen type's, so the application asks about replacing the file it will write.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.multipleFiles ? QFileDialog::ExistingFiles
                                                 : QFileDialog::ExistingFile);
    }
    // initialPath takes precedence over initialFolder: the dialog opens that path's folder with
    // its file name preselected.
    if (!request.initialPath.empty()) {
        const QFileInfo initial(QString::fromStdString(request.initialPath));
        dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    } else if (!request.initialFolder.empty()) {
        dialog.setDirectory(QString::fromStdString(request.initialFolder));
    }

    shell::FileDialogResult result;
    // An accepted dialog that reports no selected files is treated as cancelled as well.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        result.outcome = shell::FileDialogResult::Outcome::Cancelled;
        return result;
    }
    const int filterIndex = filterIndexOf(dialog.selectedNameFilter(), request.filters);
    if (filterIndex == 0) {
        // Writing or opening as some other type than the one chosen would be worse than saying so.
        result.outcome = shell::FileDialogResult::Outcome::Failed;
        result.errorCode = kDialogFailure;
        result.errorText = "The dialog reported a file type that is not one of its own.";
        return result;
    }
    result.outcome = shell::FileDialogResult::Outcome::Chosen;
    // path is the first selected file; paths holds every selected file, that one included.
    result.path = dialog.selectedFiles().constFirst().toStdString();
    for (const QString& file : dialog.selectedFiles()) result.paths.push_back(file.toStdString());
    result.filterIndex = filterIndex;
    return result;
}

}  // namespace orvantix::ui
