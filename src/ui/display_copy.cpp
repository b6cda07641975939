#include "ui/display_copy.h"

namespace orvantix::ui {

QImage wrapPicture(const Image& picture) {
    if (picture.empty()) {
        return {};
    }
    return QImage(picture.data(), picture.width(), picture.height(),
                  static_cast<qsizetype>(picture.rowBytes()), QImage::Format_RGB888);
}

namespace {

// Area-averaging a huge picture straight down to a window is slow and, for large factors,
// no better than first halving it with a plain box filter. Halve while the picture is at least
// four times the target on both axes, then let Qt's smooth scaling do the last step.
QImage boxHalved(const QImage& source) {
    const int width = source.width() / 2;
    const int height = source.height() / 2;
    QImage result(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        const uchar* top = source.constScanLine(2 * y);
        const uchar* bottom = source.constScanLine(2 * y + 1);
        uchar* out = result.scanLine(y);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int sum = top[6 * x + c] + top[6 * x + 3 + c] + bottom[6 * x + c] +
                                bottom[6 * x + 3 + c];
                out[3 * x + c] = static_cast<uchar>((sum + 2) / 4);
            }
        }
    }
    return result;
}

}  // namespace

const QImage& DisplayCopy::scaled(const Image& picture, QSize size) {
    const QSize sourceSize(picture.width(), picture.height());
    if (!m_copy.isNull() && m_copy.size() == size && m_source == picture.data() &&
        m_sourceSize == sourceSize) {
        return m_copy;
    }
    QImage source = wrapPicture(picture);
    while (source.width() >= 4 * size.width() && source.height() >= 4 * size.height()) {
        source = boxHalved(source);
    }
    m_copy = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_RGB32);
    m_source = picture.data();
    m_sourceSize = sourceSize;
    return m_copy;
}

}  // namespace orvantix::ui
