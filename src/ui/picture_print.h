#pragma once

#include "document/image.h"
#include "shell/platform.h"

#include <QString>

class QPrinter;

namespace orvantix::ui {

/// Prints `picture` on `printer` as one page named `documentName`: one picture pixel per printer
/// dot, unscaled, at the top-left of the printable area.
shell::PrintResult printPicture(QPrinter& printer, const Image& picture,
                                const QString& documentName);

}  // namespace orvantix::ui
