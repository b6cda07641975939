#pragma once

#include <signal.h>

#include <filesystem>

namespace orvantix::files {

/// Remembers `path`, a file being written that nothing else needs, so that Ctrl-C (SIGINT), a
/// hang-up (SIGHUP) or SIGTERM ending the program removes it first. The handler is installed
/// for each of these signals whose action is still the default one: an ignored signal or one
/// the program handles itself is left alone. After removing the files, the handler ends the
/// program by the signal's default action, as it would have ended without it. Returns the
/// registration for forgetPartialFile, or -1 when the path cannot be kept (all 64 places taken,
/// a path longer than PATH_MAX): the file is then not removed on a signal. Thread-safe.
int rememberPartialFile(const std::filesystem::path& path);

/// The file of `registration` (from rememberPartialFile; -1 does nothing) is no longer removed
/// on a signal: it was renamed, removed or must be kept.
void forgetPartialFile(int registration);

/// Holds back SIGINT, SIGTERM and SIGHUP, whichever of the program's threads they reach, while
/// it lives, so that a step that must not stop half-way is finished first; a signal that came
/// meanwhile acts when the last such step (on any thread) ends. Like rememberPartialFile it
/// installs the handler only where the action is still the default one: a signal the program
/// ignores or handles itself is left to the program. Thread-safe; may nest.
class HeldStopSignals {
public:
    HeldStopSignals();
    ~HeldStopSignals();
    HeldStopSignals(const HeldStopSignals&) = delete;
    HeldStopSignals& operator=(const HeldStopSignals&) = delete;

private:
    sigset_t m_previous;
};

}  // namespace orvantix::files
