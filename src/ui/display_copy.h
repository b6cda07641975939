#pragma once

#include "document/image.h"

#include <QImage>
#include <QSize>

#include <cstdint>

namespace orvantix::ui {

/// A QImage that shares the pixels of `picture` (no copy): valid while the picture is neither
/// changed in size nor released. Rows are width x 3 bytes, so no padding is assumed.
QImage wrapPicture(const Image& picture);

/// A 64-bit fingerprint of every byte of the picture and its size; far cheaper than scaling.
std::uint64_t pictureFingerprint(const Image& picture);

/// The fitted picture as it is drawn: a smoothly scaled copy of the working picture, kept until
/// the picture changes or the target size does, so painting (and scrolling, and showing the
/// progress bar) never rescales the full picture.
class DisplayCopy {
public:
    /// The picture's pixels may have changed in place (corrections rewrite the buffer they
    /// read): the next scaled() compares a fingerprint of the pixels before reusing the copy.
    void invalidate() { m_mayHaveChanged = true; }

    /// The picture scaled to `size` (device pixels, both positive). Returns the kept copy when
    /// the picture's buffer, size and pixels and the target size are unchanged since the copy
    /// was made.
    const QImage& scaled(const Image& picture, QSize size);

private:
    QImage m_copy;
    const std::uint8_t* m_source = nullptr;
    QSize m_sourceSize;
    std::uint64_t m_fingerprint = 0;
    bool m_mayHaveChanged = false;
};

}  // namespace orvantix::ui
