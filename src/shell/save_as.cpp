#include "shell/application.h"

#include "files/picture_writer.h"
#include "files/save_filters.h"
#include "files/save_naming.h"

namespace orvantix::shell {

bool Application::saveAs() {
    FileDialogRequest request;
    for (const files::SaveFilter& filter : files::saveFilters())
        request.filters.push_back({filter.description, filter.pattern});
    request.selectedFilter = files::preselectedFilterIndex(m_fileType, m_saveFilterIndex);
    request.initialPath = files::suggestedSaveName(m_filePath, m_saveSuffix);

    const FileDialogResult chosen = m_platform.saveFileDialog(request);
    if (chosen.outcome != FileDialogResult::Outcome::Chosen ||
        files::saveFilterByIndex(chosen.filterIndex) == nullptr) {
        showDialogError(chosen);
        m_platform.invalidateView();
        return false;
    }

    m_saveFilterIndex = chosen.filterIndex;
    const files::SavedName saved = files::savedNameFor(chosen.path, chosen.filterIndex);
    m_previousCursor = m_platform.setCursor(CursorShape::Wait);
    const files::FileOutcome outcome = files::writePicture(
        library(), m_buffers.working(), saved.fileType, saved.path, m_configuration.jpegQuality);
    if (!outcome.ok()) {
        // Nothing was written over: the picture keeps its name, its changes and its history.
        m_platform.setCursor(m_previousCursor);
        m_platform.messageBox("The picture was not saved: " + outcome.error, "Orvantix",
                              MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    m_filePath = saved.path;
    m_fileTitle = saved.title;
    m_fileType = saved.fileType;
    m_platform.setCaption(saved.caption);
    return true;
}

void Application::saveAsCommand() {
    if (!hasPicture()) return;
    m_buffers.loadCurrentDataIntoStructure(m_flags);
    if (!saveAs()) return;
    setEditMenuLabels(m_history.emptyAfterSaveAs(m_flags));
    m_platform.setCursor(m_previousCursor);
    m_saveSuffix.clear();
    m_flags.pictureModified = false;
    resetSelectionAndFrame();
    rebuildToolbar();
    writePictureText(PictureTextForm::Original);
}

}  // namespace orvantix::shell
