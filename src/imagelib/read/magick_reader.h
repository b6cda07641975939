#pragma once

namespace orvantix::imagelib {

/// Starts MagickCore unless it runs already (no signal handlers are taken) and puts the
/// reader's resource limits in place. Thread-safe.
void startMagick();

/// Releases MagickCore's state if it runs (IFL_Exit).
void shutdownMagick();

}  // namespace orvantix::imagelib
