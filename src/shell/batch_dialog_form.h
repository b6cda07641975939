#pragma once

#include "files/batch_form.h"
#include "shell/platform.h"

namespace orvantix::shell {

/// The Batch Processing dialog as the platform runs it: the dialog's logic lives with the values
/// it edits (files::BatchForm); this names its kind and carries out the buttons that need the
/// platform, showing their messages over the main window.
class BatchDialogForm final : public DialogForm {
public:
    /// Both must outlive this object.
    BatchDialogForm(files::BatchForm& form, Platform& platform)
        : m_form(form), m_platform(platform) {}

    DialogKind kind() const override { return DialogKind::BatchProcessing; }
    files::BatchForm& form() const { return m_form; }

    /// "Select Files for Batch Processing": the multiple-selection Open dialog with the Open
    /// dialog's types; the files chosen go to the form. A failed dialog is reported as Open's
    /// is; a cancelled one changes nothing.
    void selectFiles();
    /// "Set to Default".
    void setToDefault();
    /// OK: true when the dialog is to close (a run was requested); false when the form refused
    /// and said why.
    bool accept();
    /// Cancel, or the dialog closed any other way: the values are stored, no run.
    void cancel();

private:
    void show(const std::optional<files::MessageBoxRequest>& message);

    files::BatchForm& m_form;
    Platform& m_platform;
};

}  // namespace orvantix::shell
