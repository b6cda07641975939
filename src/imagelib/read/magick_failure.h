#pragma once

#include <orvantix/ifl.h>

#include <string>

#include <magick/MagickCore.h>

namespace orvantix::imagelib {

/// Whether a MagickCore exception tells of a lack of resources rather than a fault in a file:
/// IFL_ERROR_MEMORY when an allocation failed, IFL_ERROR_TOO_LARGE when the picture goes
/// beyond MagickCore's resource limits or its pixel cache (memory, mapped files, disk) cannot
/// hold it, IFL_OK for anything else.
IflError magickResourceFailure(const ExceptionInfo& exception);

/// The exception's reason, with its description in brackets when it has one.
std::string describeMagickException(const ExceptionInfo& exception);

}  // namespace orvantix::imagelib
