#pragma once

#include <mutex>

namespace orvantix::imagelib {

/// Points the process's stderr at /dev/null for its lifetime, for a library that reports on
/// stderr with no way to turn that off (libwmf under MagickCore's WMF coder). Only one exists
/// at a time; anything another thread writes to stderr meanwhile is lost.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    std::lock_guard<std::mutex> m_lock;
    int m_saved = -1;
};

}  // namespace orvantix::imagelib
