#pragma once

#include "shell/platform.h"

namespace orvantix::shell {

/// Shows the wait cursor for as long as it lives, however the scope is left (an early return,
/// a failed allocation). Nested ones keep it up until the outermost ends.
class WaitCursor {
public:
    explicit WaitCursor(Platform& platform) : m_platform(platform) { m_platform.beginWait(); }
    ~WaitCursor() { m_platform.endWait(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Platform& m_platform;
};

}  // namespace orvantix::shell
