#include "shell/application.h"

#include "files/batch_engine.h"
#include "files/batch_form.h"
#include "files/data_folder.h"
#include "shell/batch_dialog_form.h"
#include "shell/wait_cursor.h"

namespace orvantix::shell {
namespace {

// A message box taller than the screen hides its OK button: the first reasons stand for the
// rest, which are counted.
constexpr std::size_t kReasonsListed = 20;

std::string notWrittenMessage(const files::BatchReport& report) {
    std::string text = "Not every file was written: " + report.countsText() + "\n";
    std::size_t listed = 0;
    std::size_t more = 0;
    for (const files::BatchFileResult& file : report.files) {
        if (file.status == files::BatchFileResult::Status::Written) continue;
        if (listed == kReasonsListed) {
            ++more;
            continue;
        }
        text += "\n" + file.reason;
        ++listed;
    }
    if (more > 0) text += "\n... and " + std::to_string(more) + " more files not written.";
    return text;
}

}  // namespace

void Application::batchProcessing() {
    const files::DataFolder dataFolder(m_setup.dataFolder);
    rereadDialogValues(dataFolder);

    files::BatchForm form(m_dialogValues, dataFolder.dialogValuesFile());
    BatchDialogForm dialog(form, m_platform);
    const DialogOutcome outcome = m_platform.runDialog(dialog);
    if (outcome == DialogOutcome::Failed) return;
    if (outcome == DialogOutcome::Cancelled) dialog.cancel();
    if (!form.runRequested()) return;
    // The overwrite switch is stored with the dialog's values: every run that replaces originals
    // asks, whatever a dialog of another day left ticked.
    if (const std::size_t replaced = files::originalsReplaced(form.selection(), m_dialogValues.batch);
        replaced > 0 &&
        m_platform.messageBox(files::replaceOriginalsQuestion(replaced), files::kBatchDialogCaption,
                              MessageButtons::YesNoDefaultNo, MessageIcon::Warning) != MessageAnswer::Yes)
        return;

    // The run passes every picture through the working image and closes the last one, so the
    // picture on display goes: one with unsaved changes is offered for saving first (Cancel
    // there runs nothing), then it is closed, so only the picture being processed is held and
    // a run that shows no picture still ends with the window empty.
    if (saveChangesPrompt() == PromptResult::Stop) return;
    m_flags.pictureModified = false;
    closePicture();
    // No events are processed until the run ends: what the dialog and the question covered is
    // painted now, not after the first picture.
    m_platform.invalidateView();
    m_platform.repaintNow();

    files::BatchCallbacks callbacks;
    callbacks.fileDone = [this](const files::BatchFileResult& file, Image&& picture) {
        showBatchPicture(file, std::move(picture));
    };
    callbacks.closePicture = [this] { closePicture(); };
    files::BatchReport report;
    {
        const WaitCursor wait(m_platform);
        report = files::runBatch(library(), form.selection(), m_dialogValues.batch,
                                 m_configuration.jpegQuality, m_progress, callbacks);
    }
    if (report.message) {
        m_platform.messageBox(report.message->text, report.message->caption, report.message->buttons,
                              report.message->icon);
        return;
    }
    if (!report.allWritten())
        m_platform.messageBox(notWrittenMessage(report), files::kBatchDialogCaption,
                              MessageButtons::Ok, MessageIcon::Warning);
}

void Application::showBatchPicture(const files::BatchFileResult& file, Image&& picture) {
    if (picture.empty()) return;
    m_document.buffers.replaceWorking(std::move(picture));
    const std::filesystem::path& shown = file.output.empty() ? file.input : file.output;
    m_document.filePath = shown.string();
    m_document.fileTitle = shown.filename().string();
    m_document.fileType = file.fileType;
    // The status bar names the file on display, which the repaint below brings up too.
    writePictureText(PictureTextForm::Original);
    m_platform.invalidateView();
    m_platform.repaintNow();
}

}  // namespace orvantix::shell
