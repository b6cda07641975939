#include "shell/application.h"

#include "enhance/red_eye/red_eye_correction.h"
#include "geometry/coordinates.h"
#include "shell/wait_cursor.h"

#include <new>
#include <stdexcept>

namespace orvantix::shell {

void Application::redEyeCorrection() {
    closeMagnifyingGlass();
    // The history step is made now, with the picture as it is; the click that follows corrects
    // it in place, so Undo brings this picture back whether or not the click found a pupil.
    bool armed = false;
    runPictureCommand(command_codes::kRedEyeCorrection, [&] {
        armed = true;
        return true;
    });
    if (!armed) return;
    m_flags.redEyePick = true;
    showViewCursor(CursorShape::Cross);
}

void Application::pickRedEye(geometry::Point client) {
    m_flags.redEyePick = false;
    m_flags.drawing = true;
    showViewCursor(CursorShape::Arrow);
    if (!hasPicture()) return;
    const WaitCursor wait(m_platform);
    const SelectionView view = selectionView();
    const geometry::ImagePoint seed = view.fitted() ? geometry::windowToImage(view.fit, client)
                                                    : geometry::windowToImage(view.original, client);
    try {
        // Points off the picture count as its nearest edge pixel.
        enhance::correctRedEye(m_document.buffers.working(), seed.column, seed.row, m_progress);
    } catch (const std::bad_alloc&) {
        recoverFromMemoryShortage();
        return;
    } catch (const std::length_error&) {
        recoverFromMemoryShortage();
        return;
    }
    m_document.buffers.markWorkingChanged();
    viewModifiedImage();
}

}  // namespace orvantix::shell
