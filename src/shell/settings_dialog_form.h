#pragma once

#include "files/settings_form.h"
#include "shell/platform.h"

namespace orvantix::shell {

/// The Settings dialog as the platform runs it: the dialog's logic lives with the configuration it
/// edits (files::SettingsForm); this only names its kind, so the Qt layer finds the dialog that
/// binds its widgets to that form.
class SettingsDialogForm final : public DialogForm {
public:
    /// `form` must outlive this object.
    explicit SettingsDialogForm(files::SettingsForm& form) : m_form(form) {}

    DialogKind kind() const override { return DialogKind::Settings; }
    files::SettingsForm& form() const { return m_form; }

private:
    files::SettingsForm& m_form;
};

}  // namespace orvantix::shell
