#include "ui/picture_print.h"

#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace orvantix::ui {
namespace {

using Outcome = shell::PrintResult::Outcome;

// The picture goes to the engine in horizontal bands of at most this many pixels (16 MB as the
// engine's 32-bit pixels), each converted on its own: printing never needs a second copy of a
// whole large picture, whatever its shape. A picture up to this size goes as one image.
constexpr qsizetype kBandPixels = qsizetype{1} << 22;
// What the PDF engine allocates for a band while it embeds it: the band's RGB bytes, an alpha
// byte per pixel and the compressed stream, all given back before the next band.
constexpr qsizetype kEngineBytesPerPixel = 8;

int bandRows(int width, int height) { return static_cast<int>(std::clamp<qsizetype>(kBandPixels / width, 1, height)); }

/// True when `bytes` can be had at this moment. The engine does not survive an allocation
/// that fails, so its room is tried before each band is handed to it.
bool memoryAvailable(qsizetype bytes) {
    // Through a volatile pointer, so the allocation is really made and not optimised away.
    void* volatile block = std::malloc(static_cast<std::size_t>(bytes));
    const bool available = block != nullptr;
    std::free(block);
    return available;
}

/// Rows `top` onwards of `picture` into `band` as 0xffRRGGBB, the engine's own layout (from
/// any other it converts each band once more and scans it for transparency).
void fillBand(QImage& band, const Image& picture, int top) {
    const int width = picture.width();
    for (int y = 0; y < band.height(); ++y) {
        const std::uint8_t* source = picture.row(top + y);
        auto* target = reinterpret_cast<QRgb*>(band.scanLine(y));
        for (int x = 0; x < width; ++x, source += 3) {
            target[x] = qRgb(source[0], source[1], source[2]);
        }
    }
}

/// Draws the bands one under the other; false when the room for one is not there.
bool drawBands(QPainter& painter, const Image& picture, QImage& buffer) {
    const int rows = buffer.height();
    for (int top = 0; top < picture.height(); top += rows) {
        // Each band is a new image over the same buffer: the engine keeps a band's object by
        // the image's identity, and a new identity keeps it from reusing the band before.
        QImage band(buffer.bits(), buffer.width(), std::min(rows, picture.height() - top), buffer.bytesPerLine(),
                    QImage::Format_RGB32);
        fillBand(band, picture, top);
        if (!memoryAvailable(band.width() * qsizetype{band.height()} * kEngineBytesPerPixel)) return false;
        painter.drawImage(QPoint(0, top), band);
    }
    return true;
}

/// A document the job could not complete is not left behind as a file.
void discardOutputFile(const QPrinter& printer) {
    if (!printer.outputFileName().isEmpty()) QFile::remove(printer.outputFileName());
}

}  // namespace

shell::PrintResult printPicture(QPrinter& printer, const Image& picture, const QString& documentName) {
    printer.setDocName(documentName);
    const QPaintEngine* engine = printer.paintEngine();
    if (!printer.isValid() || engine == nullptr) return {Outcome::NoPrinter};
    // Printing the picture needs a device that takes an image and scales it to its dots.
    if (!engine->hasFeature(QPaintEngine::PixmapTransform)) return {Outcome::CannotDrawImages};
    // QImage refuses a width whose count of bits (32 a pixel) does not fit an int.
    if (picture.width() > (std::numeric_limits<int>::max() - 31) / 32) return {Outcome::CannotDrawImages};

    // The band and the engine's room for it are found before the job starts, so a picture that
    // cannot be carried starts no document at all.
    QImage buffer(picture.width(), bandRows(picture.width(), picture.height()), QImage::Format_RGB32);
    if (buffer.isNull() || !memoryAvailable(buffer.width() * qsizetype{buffer.height()} * kEngineBytesPerPixel))
        return {Outcome::PageFailed};

    QPainter painter;
    if (!painter.begin(&printer)) return {Outcome::NoPrinter};
    // The painter's origin is the printable area's top-left and its unit the printer's dot.
    // Lossless: the print carries the picture's own numbers, and the engine's JPEG path fails
    // silently (an empty image) on a side longer than 65500.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    const bool drawn = drawBands(painter, picture, buffer);
    const bool ended = painter.end();
    if (drawn && ended) return {Outcome::Printed};
    discardOutputFile(printer);
    return {Outcome::PageFailed};
}

}  // namespace orvantix::ui
