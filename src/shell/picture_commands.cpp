#include "shell/application.h"

#include "enhance/auto_balance.h"
#include "enhance/auto_noise_reduction.h"
#include "enhance/grey_sepia.h"
#include "geometry/picture_transform.h"
#include "shell/command_ids.h"

namespace orvantix::shell {

void Application::runPictureCommand(CommandCode code, const std::function<void()>& operation) {
    if (!hasPicture()) return;
    m_buffers.loadCurrentDataIntoStructure(m_flags);
    m_platform.setMenuItemText(command::kUndo, undoLabelWhenRun(code));
    m_history.recordCommand(code, m_buffers.working(), m_flags);
    m_previousCursor = m_platform.setCursor(CursorShape::Wait);

    operation();

    m_saveSuffix = m_configuration.saveSuffix;
    resetSelectionAndFrame();
    m_flags.toolsEnabled = true;
    m_flags.compareEnabled = true;
    m_history.commandCompleted(m_flags);
    m_flags.drawing = false;
    m_flags.redEyePick = false;
    m_flags.pictureModified = true;
    clearSelectionStatus();
    writePictureText(PictureTextForm::Modified);
    rebuildToolbar();
    m_platform.setCursor(m_previousCursor);
}

void Application::autoBalance() {
    runPictureCommand(command_codes::kAutoBalance,
                      [this] { enhance::autoBalance(m_buffers.working(), m_progress); });
}

void Application::autoNoiseReduction() {
    runPictureCommand(command_codes::kAutoNoiseReduction,
                      [this] { enhance::autoNoiseReduction(m_buffers.working(), m_progress); });
}

void Application::blackAndWhite() {
    runPictureCommand(command_codes::kBlackAndWhite, [this] {
        enhance::blackAndWhite(m_buffers.working(), m_toneToggle, m_progress);
    });
}

void Application::rotate(bool left) {
    runPictureCommand(
        left ? command_codes::kRotateLeft : command_codes::kRotateRight, [this, left] {
            std::string error = "the image library has no quarter turn";
            if (library().quickRotateImageInPlace != nullptr)
                error = rotatePicture(library(), m_buffers.working(),
                                      left ? TurnDirection::Left : TurnDirection::Right);
            if (!error.empty())
                m_platform.messageBox("The picture could not be rotated: " + error, "Orvantix",
                                      MessageButtons::Ok, MessageIcon::Warning);
        });
}

}  // namespace orvantix::shell
