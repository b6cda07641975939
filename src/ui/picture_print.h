#pragma once

#include "document/image.h"
#include "shell/platform.h"

#include <QString>

class QPrinter;

namespace orvantix::ui {

/// Prints `picture` on `printer` as one page named `documentName`: one picture pixel per printer
/// dot, unscaled, at the top-left of the printable area, stored losslessly, handed over in
/// horizontal bands of bounded size. A picture that cannot be carried (too wide for an image
/// row: CannotDrawImages; short of memory before the job: PageFailed) starts no job; a job that
/// fails part-way is PageFailed, and its output file, when printing to one, is removed.
shell::PrintResult printPicture(QPrinter& printer, const Image& picture,
                                const QString& documentName);

}  // namespace orvantix::ui
