#pragma once

namespace orvantix::imagelib {

/// Starts MagickCore unless it runs already (no signal handlers are taken, and its warning
/// and error handlers, which would print to stderr, are cleared) and puts the reader's
/// resource limits in place. The PSD writer starts it the same way. Thread-safe.
void startMagick();

/// Releases MagickCore's state if it runs (IFL_Exit).
void shutdownMagick();

}  // namespace orvantix::imagelib
