/*
 * Runs the Manual Balance command: it shows the edited picture, builds the dialog form over the
 * working picture, records a pending history entry and runs the dialog. Accept completes the entry
 * and finishes the command. Cancel puts the recorded picture back on display and drops the entry.
 * Changed switches are saved either way.
 */
#include "shell/application.h"

#include "files/data_folder.h"
#include "shell/commands.h"
#include "shell/manual_balance_dialog_form.h"

#include <cstdint>
#include <new>
#include <optional>

namespace orvantix::shell {
namespace {

// The dialog keeps the adjustment base and a preview for its computations; the history keeps
// the picture from before, which Cancel puts back.
constexpr std::uint64_t kPictureCopies = 3;

std::string notEnoughMemoryText(const Image& picture) {
    // Rounded up to whole MB: a byteCount of 36,000,000 gives 108,000,000 bytes, 102.997 MB, shown
    // as 103.
    const std::uint64_t bytes = kPictureCopies * static_cast<std::uint64_t>(picture.byteCount());
    return "There is not enough memory for Manual Balance: it keeps " +
           std::to_string(kPictureCopies) + " copies of the picture, " +
           std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB for this " +
           std::to_string(picture.width()) + " x " + std::to_string(picture.height()) +
           " picture.";
}

}  // namespace

void Application::manualBalance() {
    if (!hasPicture()) return;
    m_document.buffers.showEdited();
    updateViewGeometry();
    Image& working = m_document.buffers.working();

    std::optional<ManualBalanceDialogForm> form;
    // Either the form's copies or the pending entry may run out of memory; then the form is
    // discarded and a warning shown before any dialog opens.
    try {
        form.emplace(working, m_dialogValues.balance, [this] {
            m_document.buffers.markWorkingChanged();
            m_platform.invalidateView();
            m_platform.refreshToolWindow();
        });
        m_document.history.recordPendingCommand(command_codes::kManualBalance, working, m_flags);
    } catch (const std::bad_alloc&) {
        form.reset();
        m_platform.messageBox(notEnoughMemoryText(working), "Orvantix", MessageButtons::Ok,
                              MessageIcon::Warning);
        return;
    }

    const DialogOutcome outcome = m_platform.runDialog(*form);
    const bool kept = outcome == DialogOutcome::Accepted;
    // The pending picture must be taken back before cancelPendingCommand() drops the entry, and
    // the form must still exist to put it on display.
    if (!kept) form->cancel(m_document.history.takePendingPicture());
    if (form->switchesChanged()) storeBalanceSwitches(form->switches());
    form.reset();

    if (!kept) {
        m_document.history.cancelPendingCommand();
        return;
    }
    m_document.history.completePendingCommand();
    finishPictureCommand(command_codes::kManualBalance);
    m_platform.refreshToolWindow();
}

void Application::storeBalanceSwitches(const files::ManualBalanceSwitches& switches) {
    m_dialogValues.balance = switches;
    const files::DataFolder dataFolder(m_setup.dataFolder);
    const files::FileOutcome written =
        files::writeDialogValuesFile(dataFolder.dialogValuesFile(), m_dialogValues);
    // A failed write only warns; the switches already set in m_dialogValues stay in use.
    if (!written.ok())
        m_platform.messageBox("The Manual Balance settings could not be saved in " +
                                  dataFolder.dialogValuesFile().string() + ": " + written.error,
                              "Orvantix", MessageButtons::Ok, MessageIcon::Warning);
}

}  // namespace orvantix::shell
