#include "files/data_folder.h"
#include "files/settings_form.h"
#include "shell/application.h"
#include "shell/settings_dialog_form.h"

namespace orvantix::shell {

void Application::settings() {
    // The dialog starts from the stored values. A file that cannot be read leaves the values in
    // memory, which came from it.
    const files::DataFolder dataFolder(m_setup.dataFolder);
    if (const auto stored = files::readConfigurationFile(dataFolder.configurationFile()))
        m_configuration = *stored;
    // The form edits the program's values in place; Cancel puts back the values it opened with.
    files::SettingsForm form(m_configuration, m_resolutionFocus, dataFolder.configurationFile());
    SettingsDialogForm dialog(form);
    m_platform.runDialog(dialog);
}

}  // namespace orvantix::shell
