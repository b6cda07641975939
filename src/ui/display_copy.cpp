#include "ui/display_copy.h"

#include <cstring>

namespace orvantix::ui {

QImage wrapPicture(const Image& picture) {
    if (picture.empty()) {
        return {};
    }
    return QImage(picture.data(), picture.width(), picture.height(),
                  static_cast<qsizetype>(picture.rowBytes()), QImage::Format_RGB888);
}

std::uint64_t pictureFingerprint(const Image& picture) {
    // FNV-1a over 8-byte words in four independent lanes (so the multiplications overlap),
    // then the tail bytes; the size is mixed in first.
    constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    std::uint64_t lanes[4] = {0xcbf29ce484222325ULL, 0x84222325cbf29ce4ULL, 0x9ce484222325cbf2ULL,
                              0x2325cbf29ce48422ULL};
    lanes[0] = (lanes[0] ^ static_cast<std::uint32_t>(picture.width())) * kPrime;
    lanes[1] = (lanes[1] ^ static_cast<std::uint32_t>(picture.height())) * kPrime;
    const std::uint8_t* bytes = picture.data();
    const std::size_t count = picture.byteCount();
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        std::uint64_t words[4];
        std::memcpy(words, bytes + i, sizeof words);
        for (int lane = 0; lane < 4; ++lane) {
            lanes[lane] = (lanes[lane] ^ words[lane]) * kPrime;
        }
    }
    for (; i < count; ++i) {
        lanes[0] = (lanes[0] ^ bytes[i]) * kPrime;
    }
    std::uint64_t hash = lanes[0];
    for (int lane = 1; lane < 4; ++lane) {
        hash = (hash ^ lanes[lane]) * kPrime;
    }
    return hash;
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
    if (m_source != picture.data() || m_sourceSize != sourceSize) {
        m_copy = QImage();
    }
    if (!m_copy.isNull() && m_mayHaveChanged && pictureFingerprint(picture) != m_fingerprint) {
        m_copy = QImage();
    }
    m_mayHaveChanged = false;
    if (!m_copy.isNull() && m_copy.size() == size) {
        return m_copy;
    }
    QImage source = wrapPicture(picture);
    while (source.width() >= 4 * size.width() && source.height() >= 4 * size.height()) {
        source = boxHalved(source);
    }
    m_copy = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_RGB32);
    m_fingerprint = pictureFingerprint(picture);
    m_source = picture.data();
    m_sourceSize = sourceSize;
    return m_copy;
}

}  // namespace orvantix::ui
