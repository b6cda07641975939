#include "shell/application.h"

#include "enhance/noise/manual_noise_session.h"
#include "shell/commands.h"
#include "shell/manual_noise_dialog_form.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

namespace orvantix::shell {
namespace {

/// What the command says when the picture is too large for the dialog's buffers.
std::string notEnoughMemoryText(const Image& picture) {
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(picture.width()) * static_cast<std::uint64_t>(picture.height());
    // The session, the preview the dialog shows and the history's copy of the picture.
    const std::uint64_t perPixel = enhance::ManualNoiseSession::kBytesPerPixel + 3;
    return "There is not enough memory for Manual Noise Reduction: it needs about " +
           std::to_string(perPixel) + " bytes per pixel, " +
           std::to_string((perPixel * pixels + (1 << 20) - 1) >> 20) + " MB for this " +
           std::to_string(picture.width()) + " x " + std::to_string(picture.height()) +
           " picture.";
}

/// Whether the ring sums the precomputation allocates would fit now. They are allocated on the
/// worker once the dialog shows; asking first keeps a picture that is too large from opening a
/// dialog that could only fail.
bool ringSumsFit(const Image& picture) {
    const std::uint64_t pixels =
        static_cast<std::uint64_t>(picture.width()) * static_cast<std::uint64_t>(picture.height());
    // All of the session's share but the picture, its copy and the float image, which exist
    // from the start.
    const std::uint64_t ringBytes =
        (enhance::ManualNoiseSession::kBytesPerPixel - 3 - 3 - 12) * pixels;
    if (ringBytes > SIZE_MAX) return false;
    // Kept in a volatile, so the compiler cannot drop an allocation nothing else uses.
    void* volatile probe = std::malloc(static_cast<std::size_t>(ringBytes));
    const bool fits = probe != nullptr;
    std::free(probe);
    return fits;
}

}  // namespace

void Application::manualNoiseReduction() {
    if (!hasPicture()) return;
    m_document.buffers.showEdited();
    updateViewGeometry();
    Image& working = m_document.buffers.working();

    // The session writes each result into a preview of its own, on a worker thread, while the
    // view goes on painting the working picture; the result is copied across on the UI thread.
    std::optional<Image> preview;
    std::optional<enhance::ManualNoiseSession> session;
    try {
        if (!ringSumsFit(working)) throw std::bad_alloc();
        preview.emplace(working.copy());
        session.emplace(*preview);
        m_document.history.recordPendingCommand(command_codes::kManualNoiseReduction, working, m_flags);
    } catch (const std::bad_alloc&) {
        session.reset();
        preview.reset();
        m_platform.messageBox(notEnoughMemoryText(working), "Orvantix", MessageButtons::Ok,
                              MessageIcon::Warning);
        return;
    }

    ManualNoiseDialogForm form(*session, [&] {
        std::memcpy(working.data(), preview->data(), working.byteCount());
        m_document.buffers.markWorkingChanged();
        m_platform.invalidateView();
        m_platform.refreshToolWindow();
    });
    const DialogOutcome outcome = m_platform.runDialog(form);
    // A dialog that ended without saying OK or Cancel to the form counts as its outcome says;
    // one that could not be shown as Cancel.
    if (form.stage() != ManualNoiseDialogForm::Stage::Ended) {
        try {
            if (outcome != DialogOutcome::Accepted || !form.accept()) form.cancel();
        } catch (const std::bad_alloc&) {
            form.fail();
        }
    }
    const bool kept = !form.failed() && !form.cancelled();
    session.reset();
    preview.reset();

    if (!kept) {
        // Cancel has already put the picture back through the session; after a failure the
        // copy taken before the dialog opened goes back.
        Image before = m_document.history.takePendingPicture();
        if (!form.cancelled()) {
            m_document.buffers.replaceWorking(std::move(before));
            m_platform.invalidateView();
            m_platform.refreshToolWindow();
        }
        m_document.history.cancelPendingCommand();
        if (form.failed())
            m_platform.messageBox(notEnoughMemoryText(working), "Orvantix", MessageButtons::Ok,
                                  MessageIcon::Warning);
        return;
    }

    m_document.history.completePendingCommand();
    finishPictureCommand(command_codes::kManualNoiseReduction);
    m_platform.refreshToolWindow();
}

}  // namespace orvantix::shell
