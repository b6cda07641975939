#include "shell/application.h"

#include "geometry/picture_transform.h"
#include "shell/commands.h"

namespace orvantix::shell {

void Application::crop() {
    closeMagnifyingGlass();
    if (m_flags.frameCropEnabled) {
        cropToPrintFrame();
        return;
    }
    // The committed rectangle of the last drag or Select; a shown print frame is cropped by its
    // own branch in front of this one.
    const InclusiveRect rect = m_selection.committed();
    runPictureCommand(command_codes::kCrop, [this, rect] {
        if (!cropWorkingPicture(rect)) return false;
        // At original size the scroll bars follow the smaller picture.
        if (m_view.mode == ViewMode::OriginalSize) applyScrollRanges(m_view.clientWidth, m_view.clientHeight);
        return true;
    });
}

bool Application::cropWorkingPicture(const InclusiveRect& rect) {
    std::string error = "the image library has no crop";
    if (library().cropImage != nullptr) error = cropPicture(library(), m_document.buffers.working(), rect);
    if (error.empty()) return true;
    m_platform.messageBox("The picture could not be cropped: " + error, "Orvantix",
                          MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

}  // namespace orvantix::shell
