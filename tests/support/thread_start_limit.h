#pragma once

#include <sys/resource.h>
#include <unistd.h>

namespace orvantix::test {

/// For a child process that ends after the test (a death test's): lets `threads` more threads
/// start and makes every later start fail, as on a system that has run out of processes.
/// Root is exempt from the process limit, so as root the child first becomes a user that runs
/// nothing else; as another user only `threads` 0 can be promised (the user's other processes
/// count too). Returns false when the limit cannot be set.
inline bool limitThreadStarts(int threads) {
    constexpr uid_t kIdleUser = 54321;
    if (geteuid() == 0) {
        if (setgid(kIdleUser) != 0 || setuid(kIdleUser) != 0) return false;
    } else if (threads != 0) {
        return false;
    }
    const auto processes = static_cast<rlim_t>(1 + threads);  // this process and its threads
    const rlimit limit{processes, processes};
    return setrlimit(RLIMIT_NPROC, &limit) == 0;
}

}  // namespace orvantix::test
