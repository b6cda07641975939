#include "shell/application.h"

#include "files/picture_writer.h"
#include "files/save_filters.h"
#include "files/save_naming.h"
#include "shell/wait_cursor.h"

#include <filesystem>
#include <optional>

namespace orvantix::shell {

namespace {

// True when nothing is at the final path yet, or the user agrees to replace what is there.
bool mayWrite(Platform& platform, const files::SavedName& name) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(name.path, error))) return true;
    return platform.messageBox(name.title + " already exists.\nDo you want to replace it?",
                               "Confirm Save As", MessageButtons::YesNo,
                               MessageIcon::Warning) == MessageAnswer::Yes;
}

}  // namespace

bool Application::saveAs() {
    FileDialogRequest request;
    for (const files::SaveFilter& filter : files::saveFilters())
        request.filters.push_back({filter.description, filter.pattern});
    request.selectedFilter = files::preselectedFilterIndex(m_document.fileType, m_saveFilterIndex);
    request.initialPath = files::suggestedSaveName(m_document.filePath, m_document.saveSuffix);

    // The dialog neither asks about replacing a file nor adds an extension: the name written is
    // settled here first, and the question is about that file. No shows the dialog again with
    // what the user chose.
    std::optional<files::SavedName> saved;
    while (!saved) {
        const FileDialogResult chosen = m_platform.saveFileDialog(request);
        if (chosen.outcome != FileDialogResult::Outcome::Chosen ||
            files::saveFilterByIndex(chosen.filterIndex) == nullptr) {
            showDialogError(chosen);
            m_platform.invalidateView();
            return false;
        }
        m_saveFilterIndex = chosen.filterIndex;
        files::SavedName name = files::savedNameFor(chosen.path, chosen.filterIndex);
        if (mayWrite(m_platform, name)) {
            saved = std::move(name);
        } else {
            request.initialPath = chosen.path;
            request.selectedFilter = chosen.filterIndex;
        }
    }

    files::FileOutcome outcome;
    {
        const WaitCursor wait(m_platform);
        outcome = files::writePicture(library(), m_document.buffers.working(), saved->fileType,
                                      saved->path, m_configuration.jpegQuality,
                                      m_document.buffers.fileMetadata());
    }
    if (!outcome.ok()) {
        // Nothing was written over: the picture keeps its name, its changes and its history.
        m_platform.messageBox("The picture was not saved: " + outcome.error, "Orvantix",
                              MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    m_document.filePath = saved->path;
    m_document.fileTitle = saved->title;
    m_document.fileType = saved->fileType;
    m_lastFolder = std::filesystem::path(m_document.filePath).parent_path().string();
    m_platform.setCaption(saved->caption);
    return true;
}

void Application::saveAsCommand() {
    if (!hasPicture()) return;
    m_document.buffers.showEdited();
    updateViewGeometry();
    if (!saveAs()) return;
    setEditMenuLabels(m_document.history.emptyAfterSaveAs(m_flags));
    m_document.saveSuffix.clear();
    m_flags.pictureModified = false;
    resetSelectionAndFrame();
    rebuildToolbar();
    writePictureText(PictureTextForm::Original);
}

}  // namespace orvantix::shell
