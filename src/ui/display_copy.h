#pragma once

#include "document/image.h"

#include <QImage>
#include <QSize>

#include <cstdint>

namespace orvantix::ui {

/// A QImage that shares the pixels of `picture` (no copy): valid while the picture is neither
/// changed in size nor released. Rows are width x 3 bytes, so no padding is assumed.
QImage wrapPicture(const Image& picture);

/// The fitted picture as it is drawn: a smoothly scaled copy of the working picture, kept until
/// the picture changes or the target size does, so painting (and scrolling, and showing the
/// progress bar) never rescales the full picture.
class DisplayCopy {
public:
    /// Forgets the copy; the next scaled() computes it again. Call whenever the picture's pixels
    /// may have changed.
    void invalidate() { m_copy = QImage(); }

    /// The picture scaled to `size` (device pixels, both positive). Returns the kept copy when
    /// the picture's identity and size and the target size are unchanged since the last call.
    const QImage& scaled(const Image& picture, QSize size);

private:
    QImage m_copy;
    const std::uint8_t* m_source = nullptr;
    QSize m_sourceSize;
};

}  // namespace orvantix::ui
