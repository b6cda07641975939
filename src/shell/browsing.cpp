#include "shell/application.h"

#include "files/common_dialog_error.h"
#include "files/picture_types.h"
#include "shell/wait_cursor.h"

namespace orvantix::shell {

namespace {

std::vector<FileFilter> openFilters() {
    std::vector<FileFilter> filters;
    for (files::OwnedFilterEntry& entry : files::openFilterEntries())
        filters.push_back({std::move(entry.description), std::move(entry.pattern)});
    return filters;
}

// The Open dialog starts where the user is: in the current picture's folder, else in the folder
// used last, else (also when those have gone) wherever the platform starts.
std::string openStartFolder(const std::string& currentPath, const std::string& lastFolder) {
    for (const std::filesystem::path& folder :
         {std::filesystem::path(currentPath).parent_path(), std::filesystem::path(lastFolder)}) {
        std::error_code error;
        if (!folder.empty() && std::filesystem::is_directory(folder, error)) return folder.string();
    }
    return {};
}

// The library's reasons name the file themselves ("cannot open /p/x.png: No such file or
// directory", "/p/x.png is empty"). The message names it once, in front: the reason calls it
// "it", and loses a "cannot open it: " that the front already says.
std::string unreadableMessage(const std::string& path, std::string reason) {
    constexpr std::string_view kIt = "it";
    if (!path.empty()) {
        for (std::size_t at = reason.find(path); at != std::string::npos;
             at = reason.find(path, at + kIt.size()))
            reason.replace(at, path.size(), kIt);
    }
    for (const std::string_view repeated : {"cannot open it: ", "cannot read it: "}) {
        if (reason.starts_with(repeated)) {
            reason.erase(0, repeated.size());
            break;
        }
    }
    return "The picture " + path + " cannot be opened: " + reason;
}

}  // namespace

void Application::showDialogError(const FileDialogResult& result) {
    if (result.outcome != FileDialogResult::Outcome::Failed) return;
    if (const auto box = files::commonDialogError(result.errorCode, result.errorText))
        m_platform.messageBox(box->text, box->caption, box->buttons, box->icon);
}

Application::PromptResult Application::saveChangesPrompt() {
    if (!m_flags.pictureModified) return PromptResult::Proceed;
    const MessageAnswer answer =
        m_platform.messageBox(saveChangesQuestion(m_document.fileTitle), "Orvantix",
                              MessageButtons::YesNoCancel, MessageIcon::None);
    if (answer == MessageAnswer::Cancel) return PromptResult::Stop;
    if (answer == MessageAnswer::Yes) {
        m_document.buffers.showEdited();
        updateViewGeometry();
        if (!saveAs()) return PromptResult::Stop;
    }
    return PromptResult::Proceed;
}

void Application::reportUnreadable(const std::string& path, const std::string& reason) {
    m_platform.messageBox(unreadableMessage(path, reason), "Orvantix", MessageButtons::Ok,
                          MessageIcon::Warning);
}

void Application::resetViewForNewPicture() {
    closeMagnifyingGlass();
    m_view.mode = ViewMode::FitToWindow;
    m_flags.originalSize = false;
    m_flags.clipboardUsed = false;
    m_toneToggle.reset();
    m_view.horizontalScroll = 0;
    m_view.verticalScroll = 0;
    m_platform.setScrollBar(Orientation::Horizontal, {});
    m_platform.setScrollBar(Orientation::Vertical, {});
    m_platform.setStatusBarVisible(true);
    hideScrollBars();
    m_flags.pictureModified = false;
}

void Application::takeLoadedPicture(PictureRead read) {
    // The file was read before anything was released, so a failure changes nothing; the
    // advances stand where reading and copying happen.
    m_document.fileType = read.fileType;
    m_progress.advance();
    m_progress.advance();
    m_document.buffers.loadPicture(std::move(read.image), std::move(read.metadata));
    m_progress.advance();
    m_document.saveSuffix.clear();
    resetSelectionAndFrame();
    m_progress.advance();
    m_flags.compareEnabled = false;
    m_flags.toolsEnabled = true;
    m_flags.redEyePick = false;
    m_flags.redoEnabled = false;
    clearSelectionStatus();
    writePictureText(PictureTextForm::Original);
    rebuildToolbar();
    m_platform.invalidateView();
    m_progress.close();
}

void Application::open() {
    if (saveChangesPrompt() == PromptResult::Stop) return;
    FileDialogRequest request;
    request.filters = openFilters();
    request.selectedFilter = 1;
    request.initialFolder =
        openStartFolder(hasPicture() ? m_document.filePath : std::string(), m_lastFolder);
    const FileDialogResult chosen = m_platform.openFileDialog(request);
    if (chosen.outcome != FileDialogResult::Outcome::Chosen) {
        showDialogError(chosen);
        return;
    }
    openChosenFile(chosen.path);
}

void Application::openFile(const std::string& path) {
    if (saveChangesPrompt() == PromptResult::Stop) return;
    openChosenFile(path);
}

void Application::filesDropped(const std::vector<std::string>& paths) {
    if (!paths.empty()) openFile(paths.front());
}

void Application::openChosenFile(const std::string& chosenPath) {
    m_lastFolder = std::filesystem::path(chosenPath).parent_path().string();
    // The wait cursor goes up before the file is read: reading is the long part.
    const WaitCursor wait(m_platform);
    m_progress.open(progress_steps::kOpen);
    m_progress.advance();
    PictureRead read = readPicture(library(), chosenPath);
    if (!read.ok()) {
        m_progress.close();
        reportUnreadable(chosenPath, read.error);
        return;
    }

    m_document.buffers.showEdited();
    setEditMenuLabels(m_document.history.emptyForNewPicture(m_document.buffers));
    m_document.buffers.releaseOriginal();
    resetViewForNewPicture();

    const std::filesystem::path path(chosenPath);
    m_document.filePath = chosenPath;
    m_document.fileTitle = path.filename().string();
    m_platform.setCaption(pictureCaption(m_document.fileTitle));
    m_progress.advance();

    const std::vector<std::string> entries = folderEntries(path.parent_path());
    m_progress.advance();
    m_progress.advance();
    m_folderList.emplace(path.parent_path(), entries, m_document.fileTitle);
    m_progress.advance();

    takeLoadedPicture(std::move(read));
}

void Application::browse(BrowseStep step) {
    if (!m_folderList) return;
    // The folder is read again at every step: pictures added, renamed or removed since Open are
    // seen, and the current picture is found by its name.
    const std::filesystem::path folder = m_folderList->folder();
    m_folderList.emplace(folder, folderEntries(folder), m_document.fileTitle);
    const FolderList& list = *m_folderList;
    // Home on the first picture, or End on the last, has nowhere to go.
    if ((step == BrowseStep::First && list.currentIndex() == 1) ||
        (step == BrowseStep::Last && list.currentIndex() == list.count()))
        return;
    if (saveChangesPrompt() == PromptResult::Stop) return;

    const WaitCursor wait(m_platform);
    m_progress.open(progress_steps::kBrowse);
    m_progress.advance();

    // A listed file may be unreadable: step on in the same direction until one reads, at most
    // once round the list. The first picture is the one after the last, the last the one before
    // the first.
    const bool forward = step == BrowseStep::Next || step == BrowseStep::First;
    int index = step == BrowseStep::First ? list.count() : step == BrowseStep::Last ? 1 : list.stepStart(forward);
    std::optional<PictureRead> read;
    for (int tried = 0; tried < list.count() && !read; ++tried) {
        index = forward ? list.nextIndex(index) : list.previousIndex(index);
        PictureRead candidate = readPicture(library(), list.pathAt(index));
        if (candidate.ok()) read = std::move(candidate);
    }
    if (!read) {
        m_progress.close();
        m_platform.messageBox(
            "There is no other picture in " + list.folder().string() + " that can be opened.",
            "Orvantix", MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    m_document.buffers.showEdited();
    m_progress.advance();

    setEditMenuLabels(m_document.history.emptyForNewPicture(m_document.buffers));
    m_document.buffers.releaseOriginal();
    m_progress.advance();

    m_folderList->setCurrentIndex(index);
    m_document.fileTitle = list.names()[static_cast<std::size_t>(index - 1)];
    m_document.filePath = list.pathAt(index).string();
    resetViewForNewPicture();
    m_progress.advance();
    m_platform.setCaption(pictureCaption(m_document.fileTitle));

    takeLoadedPicture(std::move(*read));
}

void Application::closePicture() {
    if (!hasPicture()) return;
    if (saveChangesPrompt() == PromptResult::Stop) return;
    m_flags.pictureModified = false;

    closeMagnifyingGlass();
    setEditMenuLabels(m_document.history.emptyForNewPicture(m_document.buffers));
    const WaitCursor wait(m_platform);
    m_view.mode = ViewMode::FitToWindow;
    m_flags.originalSize = false;
    hideScrollBars();
    m_platform.setStatusBarVisible(true);
    m_platform.invalidateView();

    resetSelectionAndFrame();
    m_document.buffers.resetToFreshlyLoaded(m_flags);
    resetSelectionAndFrame();

    m_flags.redoEnabled = false;
    m_flags.redEyePick = false;
    m_flags.toolsEnabled = false;
    m_folderList.reset();
    clearSelectionStatus();
    writePictureText(PictureTextForm::Empty);
    rebuildToolbar();
    m_platform.setCaption(kEmptyCaption);
}

}  // namespace orvantix::shell
