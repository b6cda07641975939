/*
 * Copy puts the working picture on the clipboard and records that it did; About shows a form built
 * from the version resource.
 */
#include "shell/about_form.h"
#include "shell/application.h"
#include "shell/version_resource.h"

namespace orvantix::shell {

void Application::copy() {
    // This runs before the picture check, so it happens even when no picture is open.
    m_document.buffers.showEdited();
    updateViewGeometry();
    if (!hasPicture()) return;
    if (!m_platform.copyToClipboard(m_document.buffers.working())) {
        m_platform.messageBox("The picture could not be placed in the clipboard.", "Orvantix",
                              MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    m_flags.clipboardUsed = true;
}

void Application::about() {
    AboutForm form(versionResource());
    m_platform.runDialog(form);
}

}  // namespace orvantix::shell
