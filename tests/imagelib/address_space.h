// The address space a test process uses, for running a call under a tight RLIMIT_AS.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace orvantix::imagelib::test {

/// The address space this process uses now, in bytes.
inline rlim_t addressSpaceInUse() {
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm != nullptr) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace orvantix::imagelib::test
