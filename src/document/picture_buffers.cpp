/*
 * Moves pictures between the working, original and stash buffers and keeps their bookkeeping: the
 * stash size, whether the original is on display, and the working revision. Each routine that
 * replaces the working image raises that revision through markWorkingChanged(). loadPicture()
 * comes first, and showOriginal() and showEdited() then swap the edited picture out and back.
 */
#include "document/picture_buffers.h"

#include <utility>

namespace orvantix {

void PictureBuffers::setStashSize(std::int32_t width, std::int32_t height) {
    m_stashWidth = width;
    m_stashHeight = height;
}

void PictureBuffers::loadPicture(Image picture, PictureMetadata metadata) {
    // The original's copy is made before any member changes, so a failed allocation leaves every
    // buffer untouched.
    Image original = picture.copy();
    m_fileMetadata = std::move(metadata);
    m_working = std::move(picture);
    setStashSize(m_working.width(), m_working.height());
    m_original = std::move(original);
    m_stash.reset();
    m_originalShown = false;
    markWorkingChanged();
}

void PictureBuffers::replaceWorking(Image picture) {
    m_working = std::move(picture);
    markWorkingChanged();
}

void PictureBuffers::showOriginal() {
    if (m_originalShown) return;
    // Both copies are made before anything changes, so a failed allocation leaves the
    // document as it was.
    Image stash = m_working.copy();
    Image shown = m_original.copy();
    setStashSize(m_working.width(), m_working.height());
    if (!m_working.empty()) m_stash = std::move(stash);
    m_working = std::move(shown);
    m_originalShown = true;
    markWorkingChanged();
}

void PictureBuffers::showEdited() {
    if (!m_originalShown) return;
    // The stash is handed back whole; it held the only copy of the edited picture.
    m_working = std::move(m_stash);
    // The defaulted move leaves the stash's width and height behind, so reset() clears them to 0 x
    // 0.
    m_stash.reset();
    m_originalShown = false;
    markWorkingChanged();
}

void PictureBuffers::resetToFreshlyLoaded(InterfaceFlags& flags) {
    setStashSize(m_working.width(), m_working.height());
    m_originalShown = false;
    flags.toolsEnabled = true;
    flags.compareEnabled = false;
}

void PictureBuffers::revert(InterfaceFlags& flags) {
    // If copy() throws, it does so before the assignment, so the working image stays as it was.
    m_working = m_original.copy();
    m_stash.reset();
    markWorkingChanged();
    resetToFreshlyLoaded(flags);
}

void PictureBuffers::releaseWorkingAndStash() {
    m_working.reset();
    m_stash.reset();
    m_originalShown = false;
    markWorkingChanged();
}

void PictureBuffers::releaseOriginal() {
    m_original.reset();
    m_fileMetadata = PictureMetadata();
}

}  // namespace orvantix
