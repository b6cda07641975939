#include "ui/display_copy.h"

#include <QPainter>

#include <functional>
#include <future>

namespace orvantix::ui {

QImage wrapPicture(const Image& picture) {
    if (picture.empty()) {
        return {};
    }
    return QImage(picture.data(), picture.width(), picture.height(),
                  static_cast<qsizetype>(picture.rowBytes()), QImage::Format_RGB888);
}

namespace {

/// The rounded mean of four samples.
inline int mean4(int a, int b, int c, int d) { return (a + b + c + d + 2) / 4; }

void halveRgb888Row(const uchar* top, const uchar* bottom, QRgb* out, int width) {
    for (int x = 0; x < width; ++x) {
        const uchar* t = top + 6 * x;
        const uchar* b = bottom + 6 * x;
        out[x] = qRgb(mean4(t[0], t[3], b[0], b[3]), mean4(t[1], t[4], b[1], b[4]),
                      mean4(t[2], t[5], b[2], b[5]));
    }
}

void halveRgb32Row(const QRgb* top, const QRgb* bottom, QRgb* out, int width) {
    for (int x = 0; x < width; ++x) {
        const QRgb t0 = top[2 * x];
        const QRgb t1 = top[2 * x + 1];
        const QRgb b0 = bottom[2 * x];
        const QRgb b1 = bottom[2 * x + 1];
        out[x] = qRgb(mean4(qRed(t0), qRed(t1), qRed(b0), qRed(b1)),
                      mean4(qGreen(t0), qGreen(t1), qGreen(b0), qGreen(b1)),
                      mean4(qBlue(t0), qBlue(t1), qBlue(b0), qBlue(b1)));
    }
}

/// Output rows [firstRow, endRow) of the halved picture into `out` (rows of `stride` bytes).
void halveRows(const QImage& source, uchar* out, qsizetype stride, int width, int firstRow,
               int endRow) {
    const bool packed = source.format() == QImage::Format_RGB888;
    for (int y = firstRow; y < endRow; ++y) {
        const uchar* top = source.constScanLine(2 * y);
        const uchar* bottom = source.constScanLine(2 * y + 1);
        QRgb* row = reinterpret_cast<QRgb*>(out + stride * y);
        if (packed) {
            halveRgb888Row(top, bottom, row, width);
        } else {
            halveRgb32Row(reinterpret_cast<const QRgb*>(top),
                          reinterpret_cast<const QRgb*>(bottom), row, width);
        }
    }
}

// Area-averaging a huge picture straight down to a window is slow and, for large factors,
// no better than first halving it with a plain box filter. Halve while the picture is at least
// four times the target on both axes, then let Qt's smooth scaling do the last step. The
// halves are made in Qt's 32-bit RGB, which its smooth scaling would convert them to anyway;
// the lower half of the rows is done on a second thread.
QImage boxHalved(const QImage& source) {
    const int width = source.width() / 2;
    const int height = source.height() / 2;
    QImage result(width, height, QImage::Format_RGB32);
    if (result.isNull()) {
        return result;  // out of memory: nothing is drawn rather than a crash
    }
    uchar* out = result.bits();
    const qsizetype stride = result.bytesPerLine();
    const int middle = height / 2;
    std::future<void> lower = std::async(std::launch::async | std::launch::deferred, halveRows,
                                         std::cref(source), out, stride, width, middle, height);
    halveRows(source, out, stride, width, 0, middle);
    lower.get();
    return result;
}

}  // namespace

void DisplayCopy::setColourProfile(std::span<const std::uint8_t> profile) {
    if (m_colours.useProfile(profile)) m_copy = QImage();
}

const QImage& DisplayCopy::scaled(const Image& picture, std::uint64_t revision, QSize size,
                                  qreal devicePixelRatio) {
    const QSize sourceSize(picture.width(), picture.height());
    if (!m_copy.isNull() && m_copy.size() == size && m_source == picture.data() &&
        m_sourceSize == sourceSize && m_revision == revision) {
        // Only the first paint after a change of screen sets the ratio; the pixels stay.
        m_copy.setDevicePixelRatio(devicePixelRatio);
        return m_copy;
    }
    QImage source = wrapPicture(picture);
    while (source.width() >= 4 * size.width() && source.height() >= 4 * size.height()) {
        source = boxHalved(source);
    }
    m_copy = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_RGB32);
    // Converted after scaling: the screen gets a window's worth of pixels, not the picture's.
    m_colours.convert(m_copy);
    m_copy.setDevicePixelRatio(devicePixelRatio);
    m_source = picture.data();
    m_sourceSize = sourceSize;
    m_revision = revision;
    return m_copy;
}

void DisplayCopy::drawAtOriginalSize(QPainter& painter, QPoint target, const Image& picture,
                                     QRect source) {
    if (!m_colours.converts()) {
        painter.drawImage(target, wrapPicture(picture), source);
        return;
    }
    QImage part = wrapPicture(picture).copy(source).convertToFormat(QImage::Format_RGB32);
    m_colours.convert(part);
    painter.drawImage(target, part);
}

}  // namespace orvantix::ui
