/*
 * Sends file descriptor 2 to /dev/null for a QuietStderr's lifetime under a process-wide mutex, so
 * only one redirection exists at once; when /dev/null or the copy fails, stderr stays untouched.
 */
#include "read/quiet_stderr.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace orvantix::imagelib {
namespace {

std::mutex g_stderrMutex;

}  // namespace

QuietStderr::QuietStderr() : m_lock(g_stderrMutex) {
    std::fflush(stderr);
    const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nothing < 0) return;
    m_saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (m_saved >= 0) dup2(nothing, STDERR_FILENO);
    close(nothing);
}

QuietStderr::~QuietStderr() {
    if (m_saved < 0) return;
    std::fflush(stderr);
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
}

}  // namespace orvantix::imagelib
