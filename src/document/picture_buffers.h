#pragma once

#include "document/image.h"
#include "document/interface_flags.h"
#include "document/picture_metadata.h"

#include <cstdint>

namespace orvantix {

/// The three picture buffers of the open document: the working image (the picture as edited
/// and displayed), the original image (exactly as read from its file) and the stash (the edited
/// picture, set aside while the original is on display). The document owns all three; every
/// transfer between them is a full copy, so no pixels are ever shared.
///
/// Invariants: while a picture is loaded the working and original images are both present and
/// the original never changes until the next load; originalShown() is true exactly when the
/// stash holds the edited picture.
///
/// When an allocation fails the routines throw std::bad_alloc and leave every buffer as it was.
class PictureBuffers {
public:
    /// The picture as currently edited and displayed; empty when no picture is open. Editing
    /// commands change it in place or replace it with replaceWorking().
    Image& working() { return m_working; }
    const Image& working() const { return m_working; }
    /// The picture as read from its file; set only by loadPicture(), released by
    /// releaseOriginal().
    const Image& original() const { return m_original; }
    /// The edited picture while the original is on display; empty otherwise.
    const Image& stash() const { return m_stash; }
    bool originalShown() const { return m_originalShown; }
    /// The metadata of the file the original was read from, carried into the files the picture
    /// is saved as; set with the original by loadPicture(), released with it.
    const PictureMetadata& fileMetadata() const { return m_fileMetadata; }

    /// Counts the changes of the working image: every routine here that replaces or swaps it
    /// raises the count, and so does markWorkingChanged() after an edit in place. A display that
    /// keeps a scaled copy redraws when the count differs from the one it was made at.
    std::uint64_t workingRevision() const { return m_workingRevision; }
    /// The working image's pixels were changed in place (corrections, quarter turns).
    void markWorkingChanged() { ++m_workingRevision; }

    /// The stash's width and height. Besides describing the stash they carry the requested size
    /// from the Resize dialog to the Resize command. Every load and resetToFreshlyLoaded()
    /// set them to the working image's size.
    std::int32_t stashWidth() const { return m_stashWidth; }
    std::int32_t stashHeight() const { return m_stashHeight; }
    void setStashSize(std::int32_t width, std::int32_t height);

    /// Takes a freshly read picture: it becomes the working image, the stash size and a new copy
    /// as the original image follow from it; any stash is dropped and originalShown() is false.
    /// `metadata` is the file's (empty for a picture that comes from no file).
    void loadPicture(Image picture, PictureMetadata metadata = {});

    /// Replaces the working image, releasing the previous one (editing commands, undo, redo).
    void replaceWorking(Image picture);

    /// Shows the picture as loaded: the edited picture moves into the stash and the working
    /// image becomes a copy of the original. A second call while the original is shown changes
    /// nothing, so the stash keeps the edited picture.
    void showOriginal();

    /// Brings the edited picture back from the stash when the original is on display; otherwise
    /// does nothing. Every command that uses the working
    /// image calls this first.
    void showEdited();

    /// Returns the bookkeeping to the state of a freshly loaded picture: stash size from the
    /// working image, original not shown, and the flags tools-enabled 1, compare-enabled 0.
    void resetToFreshlyLoaded(InterfaceFlags& flags);

    /// Revert: the working image becomes a fresh copy of the original, the stash and any edited
    /// picture in it are discarded, then resetToFreshlyLoaded().
    void revert(InterfaceFlags& flags);

    /// Releases the working image and the stash (the history's emptying does this); the working
    /// size becomes 0 x 0 and the original is no longer shown.
    void releaseWorkingAndStash();

    /// Releases the original image and its file's metadata (Open, Previous and Next before they
    /// read the next picture).
    void releaseOriginal();

private:
    Image m_working;
    Image m_original;
    Image m_stash;
    PictureMetadata m_fileMetadata;
    std::int32_t m_stashWidth = 0;
    std::int32_t m_stashHeight = 0;
    bool m_originalShown = false;
    std::uint64_t m_workingRevision = 0;
};

}  // namespace orvantix
