#include "shell/application.h"

namespace orvantix::shell {

void Application::print() {
    // The edited picture is printed even while the original is on display.
    m_document.buffers.showEdited();
    updateViewGeometry();
    if (!hasPicture()) {
        m_platform.messageBox("Open Image first", "Print Image Error", MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    const PrintResult result = m_platform.print({&m_document.buffers.working(), m_document.fileTitle});
    switch (result.outcome) {
        case PrintResult::Outcome::Cancelled: return;
        case PrintResult::Outcome::NoPrinter:
            m_platform.messageBox("Cannot get a printer DC", "Print Bitmap Error", MessageButtons::Ok,
                                  MessageIcon::Warning);
            return;
        case PrintResult::Outcome::CannotDrawImages:
            m_platform.messageBox("Printer cannot print bitmap", "Print Bitmap Error", MessageButtons::Ok,
                                  MessageIcon::Warning);
            return;
        case PrintResult::Outcome::PageFailed:
            m_platform.messageBox("Cannot print bitmap", m_document.fileTitle, MessageButtons::Ok,
                                  MessageIcon::Warning);
            break;
        case PrintResult::Outcome::Printed: break;
    }
    // A job was sent: the selection and the print frame have served their purpose, and their
    // lines and text go from the window.
    resetSelectionAndFrame();
    clearSelectionStatus();
    m_platform.invalidateView();
    m_flags.drawing = true;
    m_flags.redEyePick = false;
}

}  // namespace orvantix::shell
