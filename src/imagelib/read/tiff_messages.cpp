/*
 * Gives libtiff per-file handlers that keep only the first error's text in a TiffMessages and
 * discard every warning; routeTiffMessages installs both on open options, with the messages as the
 * user pointer each handler receives.
 */
#include "read/tiff_messages.h"

#include <cstdarg>
#include <cstdio>

namespace orvantix::imagelib {
namespace {

int keepFirstError(TIFF*, void* user, const char*, const char* format, va_list arguments) {
    auto* messages = static_cast<TiffMessages*>(user);
    if (messages->firstError.empty()) {
        char text[256];
        // vsnprintf cuts a longer message to 255 characters plus its terminator.
        std::vsnprintf(text, sizeof text, format, arguments);
        messages->firstError = text;
    }
    return 1;
}

int dropWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

void routeTiffMessages(TIFFOpenOptions* options, TiffMessages& messages) {
    TIFFOpenOptionsSetErrorHandlerExtR(options, keepFirstError, &messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options, dropWarning, &messages);
}

}  // namespace orvantix::imagelib
