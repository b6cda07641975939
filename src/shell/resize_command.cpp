/*
 * Runs the Resize dialog and resizes the working picture. The form starts from the current size,
 * the stored Resize values and the last active field, and each time it hands back settings they
 * are converted and written to the dialog values file. After the dialog, a nonzero target that
 * differs from the current size goes through runPictureCommand into resizeWorkingPicture, which
 * the print-frame crop also uses.
 */
#include "shell/application.h"

#include "files/data_folder.h"
#include "geometry/picture_transform.h"
#include "shell/resize_dialog_form.h"

namespace orvantix::shell {
namespace {

// settingsOf and valuesOf convert between the stored dialog values and the geometry settings field
// for field; both brace lists depend on the member order of the two types.
geometry::ResizeSettings settingsOf(const files::ResizeDialogValues& values) {
    geometry::ResizeSettings settings;
    settings.method = values.method;
    settings.choice = {values.sizeMode, values.rectangleChoice, values.customWidth,
                       values.customHeight, values.percent};
    return settings;
}

files::ResizeDialogValues valuesOf(const geometry::ResizeSettings& settings) {
    return {settings.method,           settings.choice.sizeMode,
            settings.choice.rectangleChoice, settings.choice.customWidth,
            settings.choice.customHeight,    settings.choice.percent};
}

}  // namespace

void Application::resize() {
    if (!hasPicture()) return;
    m_document.buffers.showEdited();
    updateViewGeometry();
    const files::DataFolder dataFolder(m_setup.dataFolder);
    rereadDialogValues(dataFolder);

    const geometry::PictureSize current{picture().width(), picture().height()};
    ResizeDialogForm form(current, settingsOf(m_dialogValues.resize), m_resizeActiveField,
                          [this](const geometry::ResizeSettings& settings) {
                              storeResizeSettings(settings);
                          });
    const DialogOutcome outcome = m_platform.runDialog(form);
    // A failed dialog returns before the active field is remembered.
    if (outcome == DialogOutcome::Failed) return;
    // The active field is kept whether the dialog was accepted or cancelled, for the next time it
    // opens.
    m_resizeActiveField = form.activeField();
    if (outcome == DialogOutcome::Accepted) {
        form.accept();
        closeMagnifyingGlass();
    } else {
        form.cancel();
    }

    // Nothing to do: cancelled, or the same size. Fit and percent give 1 x 1 here, so they
    // always make a history step, even when the picture keeps its size.
    const geometry::PictureSize requested = form.target();
    if (requested.width == 0 || requested.height == 0 || requested == current) return;
    const geometry::SizeChoice choice = form.settings().choice;
    runPictureCommand(command_codes::kResize, [&] {
        return resizeWorkingPicture(geometry::resizeTargetOfDialog(current, choice, requested));
    });
}

bool Application::resizeWorkingPicture(geometry::PictureSize target) {
    Image& working = m_document.buffers.working();
    // An equal size succeeds without calling the library, so a crop already at the
    // print-resolution size still counts as done.
    if (target.width == working.width() && target.height == working.height()) return true;
    layout(m_view.clientWidth, m_view.clientHeight);
    // An empty error means success; without a library resize function the preset message stays and
    // the resize fails.
    std::string error = "the image library has no resize";
    if (library().resizeImage != nullptr)
        error = resizePicture(library(), working, target.width, target.height,
                              geometry::resizeMethodCode(m_dialogValues.resize.method));
    if (!error.empty()) {
        m_platform.messageBox("The picture could not be resized: " + error, "Orvantix",
                              MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    // At original size the view and its scroll bars follow the new size.
    if (m_view.mode == ViewMode::OriginalSize) {
        fitToWindow();
        originalSize();
    }
    return true;
}

void Application::storeResizeSettings(const geometry::ResizeSettings& settings) {
    m_dialogValues.resize = valuesOf(settings);
    const files::DataFolder dataFolder(m_setup.dataFolder);
    const files::FileOutcome written =
        files::writeDialogValuesFile(dataFolder.dialogValuesFile(), m_dialogValues);
    // The whole of m_dialogValues is written; on failure the new values stay in memory and only a
    // warning is shown.
    if (!written.ok())
        m_platform.messageBox("The Resize settings could not be saved in " +
                                  dataFolder.dialogValuesFile().string() + ": " + written.error,
                              "Orvantix", MessageButtons::Ok, MessageIcon::Warning);
}

}  // namespace orvantix::shell
