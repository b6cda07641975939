#include "shell/application.h"

#include "files/common_dialog_error.h"

namespace orvantix::shell {

namespace {

std::vector<FileFilter> openFilters() {
    return {
        {"All available formats (*.*)",
         "*.BMP;*.EMF;*.GIF;*.JPF;*.JPG;*.PBM;*.PCD;*.PCX;*.PGM;*.PNG;*.PPM;*.PSD;*.TGA;*.TIF;*."
         "TIFF;"
         "*.WBMP;*.WMF;"},
        {"Bitmap Image (*.BMP)", "*.BMP; "},
        {"Microsoft Enhanced Metafile (*.EMF)", "*.EMF; "},
        {"Graphical Interchange Format (*.GIF)", "*.GIF; "},
        {"JPEG Image (*.JPG)", "*.JPG; "},
        {"Portable Bitmap Image (*.PBM)", "*.PBM; "},
        {"Kodak Photo-CD File (*.PCD)", "*.PCD; "},
        {"Paintbrush Bitmap Image (*.PCX)", "*.PCX; "},
        {"Portable Gray Map Image (*.PGM)", "*.PGM; "},
        {"Portable Network Graphic (*.PNG)", "*.PNG; "},
        {"Portable Pixmap Image (*.PPM)", "*.PPM; "},
        {"Photoshop Image (*.PSD)", "*.PSD; "},
        {"Targa Files (*.TGA)", "*.TGA; "},
        {"Tagged Image File (*.TIF)", "*.TIFF;*.TIF;"},
        {"Wireless Bitmap (*.WBMP)", "*.WBMP;"},
        {"Windows Metafile (*.WMF)", "*.WMF; "},
    };
}

}  // namespace

void Application::showDialogError(const FileDialogResult& result) {
    if (result.outcome != FileDialogResult::Outcome::Failed) return;
    if (const auto box = files::commonDialogError(result.errorCode))
        m_platform.messageBox(box->text, box->caption, MessageButtons::Ok, MessageIcon::Warning);
}

Application::PromptResult Application::saveChangesPrompt() {
    if (!m_flags.pictureModified) return PromptResult::Proceed;
    const MessageAnswer answer =
        m_platform.messageBox(saveChangesQuestion(m_fileTitle), "Orvantix",
                              MessageButtons::YesNoCancel, MessageIcon::None);
    if (answer == MessageAnswer::Cancel) return PromptResult::Stop;
    if (answer == MessageAnswer::Yes) {
        m_buffers.loadCurrentDataIntoStructure(m_flags);
        if (!saveAs()) return PromptResult::Stop;
        m_platform.setCursor(m_previousCursor);
    }
    return PromptResult::Proceed;
}

void Application::reportUnreadable(const std::string& path, const std::string& reason) {
    m_platform.messageBox("The picture " + path + " cannot be opened: " + reason, "Orvantix",
                          MessageButtons::Ok, MessageIcon::Warning);
}

void Application::resetViewForNewPicture(bool includeMagnifier) {
    m_viewMode = ViewMode::FitToWindow;
    m_flags.originalSize = false;
    m_flags.clipboardUsed = false;
    m_toneToggle.reset();
    m_horizontalScroll = 0;
    m_verticalScroll = 0;
    m_platform.setScrollBar(Orientation::Horizontal, {});
    m_platform.setScrollBar(Orientation::Vertical, {});
    m_platform.setStatusBarVisible(true);
    hideScrollBars();
    m_flags.pictureModified = false;
    if (includeMagnifier) {
        m_magnifierButtonOn = true;
        m_flags.magnifierGrey = false;
    }
    m_flags.compareGrey = true;
}

void Application::takeLoadedPicture(PictureRead read) {
    // The file was read before anything was released, so a failure changes nothing; the
    // advances stand where reading and copying happen.
    m_fileType = read.fileType;
    m_progress.advance();
    m_progress.advance();
    m_buffers.loadPicture(std::move(read.image));
    m_progress.advance();
    m_saveSuffix.clear();
    resetSelectionAndFrame();
    m_progress.advance();
    m_flags.compareEnabled = false;
    m_flags.toolsEnabled = true;
    m_flags.noPictureGrey = false;
    m_flags.selectGrey = false;
    m_flags.redEyePick = false;
    m_flags.redoEnabled = false;
    m_flags.redoGrey = true;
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
    const FileDialogResult chosen = m_platform.openFileDialog(request);
    if (chosen.outcome != FileDialogResult::Outcome::Chosen) {
        showDialogError(chosen);
        return;
    }

    m_progress.open(progress_steps::kOpen);
    m_progress.advance();
    PictureRead read = readPicture(library(), chosen.path);
    if (!read.ok()) {
        m_progress.close();
        reportUnreadable(chosen.path, read.error);
        return;
    }

    m_buffers.loadCurrentDataIntoStructure(m_flags);
    setEditMenuLabels(m_history.emptyForNewPicture(m_buffers));
    m_buffers.releaseOriginal();
    resetViewForNewPicture(true);
    m_previousCursor = m_platform.setCursor(CursorShape::Wait);

    const std::filesystem::path path(chosen.path);
    m_filePath = chosen.path;
    m_fileTitle = path.filename().string();
    m_platform.setCaption(pictureCaption(m_fileTitle));
    m_progress.advance();

    const std::vector<std::string> entries = folderEntries(path.parent_path());
    m_progress.advance();
    m_progress.advance();
    m_folderList.emplace(path.parent_path(), entries, m_fileTitle);
    m_progress.advance();

    takeLoadedPicture(std::move(read));
    m_platform.setCursor(m_previousCursor);
}

void Application::browse(bool forward) {
    if (!m_folderList) return;
    if (saveChangesPrompt() == PromptResult::Stop) return;

    m_progress.open(progress_steps::kBrowse);
    m_progress.advance();

    // A listed file may have gone or be unreadable since the folder was listed: step on in the
    // same direction until one reads, at most once round the list.
    const FolderList& list = *m_folderList;
    int index = list.currentIndex();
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
    m_buffers.loadCurrentDataIntoStructure(m_flags);
    m_progress.advance();

    setEditMenuLabels(m_history.emptyForNewPicture(m_buffers));
    m_buffers.releaseOriginal();
    m_progress.advance();

    m_folderList->setCurrentIndex(index);
    m_fileTitle = list.names()[static_cast<std::size_t>(index - 1)];
    m_filePath = list.pathAt(index).string();
    resetViewForNewPicture(false);
    m_previousCursor = m_platform.setCursor(CursorShape::Wait);
    m_progress.advance();
    m_platform.setCaption(pictureCaption(m_fileTitle));

    takeLoadedPicture(std::move(*read));
    m_platform.setCursor(m_previousCursor);
}

void Application::closePicture() {
    if (!hasPicture()) return;
    if (saveChangesPrompt() == PromptResult::Stop) return;
    m_flags.pictureModified = false;

    setEditMenuLabels(m_history.emptyForNewPicture(m_buffers));
    const CursorShape previous = m_platform.setCursor(CursorShape::Wait);
    m_viewMode = ViewMode::FitToWindow;
    m_flags.originalSize = false;
    hideScrollBars();
    m_platform.setStatusBarVisible(true);
    m_platform.invalidateView();

    resetSelectionAndFrame();
    m_buffers.resetArraysAndVariables(m_flags);
    resetSelectionAndFrame();

    m_flags.redoEnabled = false;
    m_flags.redEyePick = false;
    m_flags.toolsEnabled = false;
    m_folderList.reset();
    m_flags.selectGrey = true;
    m_flags.redoGrey = true;
    m_flags.compareGrey = true;
    m_flags.noPictureGrey = true;

    clearSelectionStatus();
    writePictureText(PictureTextForm::Empty);
    rebuildToolbar();
    m_platform.setCaption(kEmptyCaption);
    m_platform.setCursor(previous);
}

}  // namespace orvantix::shell
