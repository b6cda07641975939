#include "ui/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace orvantix::ui {

QString nameFilter(const shell::FileFilter& filter) {
    QStringList globs;
    const QStringList pieces = QString::fromStdString(filter.pattern).split(QLatin1Char(';'));
    for (const QString& piece : pieces) {
        const QString glob = piece.trimmed();
        if (glob.isEmpty()) {
            continue;
        }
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

shell::FileDialogResult runFileDialog(QWidget* owner, FileDialogKind kind,
                                      const shell::FileDialogRequest& request) {
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = nameFilters(request.filters);
    dialog.setNameFilters(filters);
    if (request.selectedFilter >= 1 && request.selectedFilter <= filters.size()) {
        dialog.selectNameFilter(filters.at(request.selectedFilter - 1));
    }
    if (kind == FileDialogKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!request.initialPath.empty()) {
        const QFileInfo initial(QString::fromStdString(request.initialPath));
        dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    }

    shell::FileDialogResult result;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        result.outcome = shell::FileDialogResult::Outcome::Cancelled;
        return result;
    }
    result.outcome = shell::FileDialogResult::Outcome::Chosen;
    result.path = dialog.selectedFiles().constFirst().toStdString();
    const qsizetype index = filters.indexOf(dialog.selectedNameFilter());
    result.filterIndex = index >= 0 ? static_cast<int>(index) + 1 : request.selectedFilter;
    return result;
}

}  // namespace orvantix::ui
