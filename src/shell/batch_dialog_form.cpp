/*
 * Carries out the Batch Processing dialog's buttons: each passes its work to the BatchForm and
 * hands any message the form returns to show, which raises a message box only when one is present.
 * Only selectFiles talks to the platform first, through its Open dialog.
 */
#include "shell/batch_dialog_form.h"

#include "files/common_dialog_error.h"
#include "files/picture_types.h"

namespace orvantix::shell {

void BatchDialogForm::show(const std::optional<files::MessageBoxRequest>& message) {
    if (!message) return;
    m_platform.messageBox(message->text, message->caption, message->buttons, message->icon);
}

void BatchDialogForm::selectFiles() {
    FileDialogRequest request;
    for (files::OwnedFilterEntry& entry : files::openFilterEntries())
        request.filters.push_back({std::move(entry.description), std::move(entry.pattern)});
    request.selectedFilter = 1;
    request.multipleFiles = true;
    const FileDialogResult chosen = m_platform.openFileDialog(request);
    if (chosen.outcome == FileDialogResult::Outcome::Failed) {
        show(files::commonDialogError(chosen.errorCode, chosen.errorText));
        return;
    }
    // A dialog that neither failed nor returned a choice, as when cancelled, leaves the form
    // untouched.
    if (chosen.outcome != FileDialogResult::Outcome::Chosen) return;
    m_form.filesChosen({chosen.paths.begin(), chosen.paths.end()});
}

void BatchDialogForm::setToDefault() { show(m_form.setToDefault()); }

bool BatchDialogForm::accept() {
    const files::BatchForm::Closing closing = m_form.accept();
    show(closing.message);
    return closing.close;
}

void BatchDialogForm::cancel() { show(m_form.cancel().message); }

}  // namespace orvantix::shell
