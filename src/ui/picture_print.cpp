#include "ui/picture_print.h"

#include "ui/display_copy.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>

namespace orvantix::ui {

shell::PrintResult printPicture(QPrinter& printer, const Image& picture,
                                const QString& documentName) {
    using Outcome = shell::PrintResult::Outcome;
    printer.setDocName(documentName);
    const QPaintEngine* engine = printer.paintEngine();
    if (!printer.isValid() || engine == nullptr) return {Outcome::NoPrinter};
    // Printing the picture needs a device that takes an image and scales it to its dots.
    if (!engine->hasFeature(QPaintEngine::PixmapTransform)) return {Outcome::CannotDrawImages};
    QPainter painter;
    if (!painter.begin(&printer)) return {Outcome::NoPrinter};
    // The painter's origin is the printable area's top-left and its unit the printer's dot.
    // Handed over as 32-bit RGB, the PDF engine takes the picture as it is; from any other
    // format it converts it to ARGB first and then searches every pixel for transparency.
    painter.drawImage(QPoint(0, 0), wrapPicture(picture).convertToFormat(QImage::Format_RGB32));
    return {painter.end() ? Outcome::Printed : Outcome::PageFailed};
}

}  // namespace orvantix::ui
