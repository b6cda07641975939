#pragma once

#include "document/image.h"
#include "ui/display_colours.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <span>

class QPainter;

namespace orvantix::ui {

/// A QImage that shares the pixels of `picture` (no copy): valid while the picture is neither
/// changed in size nor released. Rows are width x 3 bytes, so no padding is assumed.
QImage wrapPicture(const Image& picture);

/// The fitted picture as it is drawn: a smoothly scaled copy of the working picture, kept until
/// the picture changes or the target size does, so painting (and scrolling, and showing the
/// progress bar) never rescales the full picture. A picture whose file has a colour profile is
/// shown converted to sRGB: only what is drawn is converted (the scaled copy once, at original
/// size the exposed part), never the picture itself.
class DisplayCopy {
public:
    /// The ICC profile of the picture's file (empty: none, the numbers are shown as they are).
    /// A different profile makes the kept copy stale.
    void setColourProfile(std::span<const std::uint8_t> profile);

    /// The picture scaled to `size` (device pixels, both positive). `revision` is the picture's
    /// change count: the kept copy is returned while the picture's buffer, size and count and the
    /// target size are those it was made from.
    /// The copy carries `devicePixelRatio`, so it is drawn as it is, without a second copy.
    const QImage& scaled(const Image& picture, std::uint64_t revision, QSize size,
                         qreal devicePixelRatio = 1.0);

    /// Original size: draws the part `source` of `picture` (picture pixels, inside it) at
    /// `target`, converted to sRGB when there is a profile.
    void drawAtOriginalSize(QPainter& painter, QPoint target, const Image& picture, QRect source);

private:
    DisplayColours m_colours;
    QImage m_copy;
    const std::uint8_t* m_source = nullptr;
    QSize m_sourceSize;
    std::uint64_t m_revision = 0;
};

}  // namespace orvantix::ui
