#include "shell/application.h"

#include "enhance/red_eye/red_eye_correction.h"

#include <cstdlib>
#include <new>
#include <stdexcept>

namespace orvantix::shell {

namespace {

// A release this far or farther from its press was a drag, not a click on a pupil.
constexpr std::int32_t kLargestClickMove = 4;

constexpr const char* kPickHint = "Click the centre of a red pupil (Escape leaves)";
constexpr const char* kNoRedFound =
    "No red pupil was found where you clicked. Click the centre of a red pupil, or press Escape to "
    "leave Red Eye Correction.";

}  // namespace

void Application::redEyeCorrection() {
    if (!hasPicture()) return;
    closeMagnifyingGlass();
    // Nothing is recorded or marked changed until a click changes pixels.
    bringEditedPictureBack();
    resetSelectionAndFrame();
    m_flags.redEyePick = true;
    showViewCursor(CursorShape::Cross);
    m_platform.setStatusText(2, kPickHint);
    m_platform.invalidateView();
    rebuildToolbar();
}

void Application::leaveRedEyePick() {
    if (!m_flags.redEyePick) return;
    m_flags.redEyePick = false;
    showViewCursor(CursorShape::Arrow);
    clearSelectionStatus();
    rebuildToolbar();
}

void Application::pickRedEye(geometry::Point client) {
    if (std::abs(client.x - m_pressPoint.x) >= kLargestClickMove ||
        std::abs(client.y - m_pressPoint.y) >= kLargestClickMove)
        return;
    const geometry::PicturePoint seed = m_view.geometry.mapping.toPicture(client);
    bool found = false;
    try {
        // Points off the picture count as its nearest edge pixel. A click that finds no red
        // records nothing: the frame puts the untouched picture back.
        runPictureCommand(command_codes::kRedEyeCorrection, [&] {
            found = enhance::correctRedEye(m_document.buffers.working(), seed.column, seed.row, m_progress);
            return found;
        });
    } catch (const std::bad_alloc&) {
        leaveRedEyePick();
        recoverFromMemoryShortage();
        return;
    } catch (const std::length_error&) {
        leaveRedEyePick();
        recoverFromMemoryShortage();
        return;
    }
    if (!found) {
        m_platform.messageBox(kNoRedFound, "Red Eye Correction", MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    // The frame has ended the pick with the step it recorded.
    showViewCursor(CursorShape::Arrow);
}

}  // namespace orvantix::shell
