#include "shell/application.h"

#include "enhance/balance/auto_balance.h"
#include "enhance/noise/auto_noise_reduction.h"
#include "enhance/grey_sepia/grey_sepia.h"
#include "geometry/picture_transform.h"
#include "shell/commands.h"
#include "shell/wait_cursor.h"

namespace orvantix::shell {

void Application::runPictureCommand(CommandCode code, const std::function<bool()>& operation) {
    if (!hasPicture()) return;
    m_document.buffers.showEdited();
    // The picture from before is copied first and recorded only once the command has done its
    // work: a command that fails (or runs out of memory half-way through a picture it rewrites
    // in place) puts it back and leaves no history step, no modified mark and no "File *" text.
    const InterfaceFlags flagsBefore = m_flags;
    Image before = m_document.buffers.working().copy();
    const WaitCursor wait(m_platform);
    bool done = false;
    try {
        done = operation();
    } catch (...) {
        m_document.buffers.replaceWorking(std::move(before));
        throw;
    }
    if (!done) {
        m_document.buffers.replaceWorking(std::move(before));
        // A frame crop whose scaling failed had already cut the picture: the view follows the
        // picture that is back.
        updateViewGeometry();
        m_platform.invalidateView();
        return;
    }
    m_document.buffers.markWorkingChanged();
    m_document.history.recordCommand(code, std::move(before), flagsBefore);
    finishPictureCommand(code);
}

void Application::finishPictureCommand(CommandCode code) {
    m_platform.setMenuItemText(command::kUndo, withMnemonic(command::kUndo, undoLabelWhenRun(code)));
    m_document.saveSuffix = m_configuration.saveSuffix;
    resetSelectionAndFrame();
    m_flags.toolsEnabled = true;
    m_flags.compareEnabled = true;
    m_document.history.commandCompleted(m_flags);
    m_flags.drawing = false;
    m_flags.redEyePick = false;
    m_flags.pictureModified = true;
    clearSelectionStatus();
    writePictureText(PictureTextForm::Modified);
    rebuildToolbar();
}

void Application::autoBalance() {
    refreshMagnifyingGlass();
    runPictureCommand(command_codes::kAutoBalance,
                      [this] {
                          enhance::autoBalance(m_document.buffers.working(), m_progress);
                          return true;
                      });
}

void Application::autoNoiseReduction() {
    refreshMagnifyingGlass();
    runPictureCommand(command_codes::kAutoNoiseReduction,
                      [this] {
                          enhance::autoNoiseReduction(m_document.buffers.working(), m_progress);
                          return true;
                      });
}

void Application::blackAndWhite() {
    refreshMagnifyingGlass();
    runPictureCommand(command_codes::kBlackAndWhite, [this] {
        enhance::blackAndWhite(m_document.buffers.working(), m_toneToggle, m_progress);
        return true;
    });
}

void Application::rotate(bool left) {
    closeMagnifyingGlass();
    runPictureCommand(
        left ? command_codes::kRotateLeft : command_codes::kRotateRight, [this, left] {
            std::string error = "the image library has no quarter turn";
            if (library().quickRotateImageInPlace != nullptr)
                error = rotatePicture(library(), m_document.buffers.working(),
                                      left ? TurnDirection::Left : TurnDirection::Right);
            if (error.empty()) return true;
            m_platform.messageBox("The picture could not be rotated: " + error, "Orvantix",
                                  MessageButtons::Ok, MessageIcon::Warning);
            return false;
        });
}

}  // namespace orvantix::shell
