#pragma once

// How every kernel chooses its vector code. A kernel lists the paths it is built for in its
// header (`kTonePaths` and so on, lowest first, always starting with Generic), offers an entry
// point that runs a given path (`toneRowOn(path, ...)`: the tests run every path this processor
// has and compare their bytes), and its plain entry point runs `fastestPathOf` its list. The
// vector forms live only in `<kernel>_avx2.cpp` and `<kernel>_avx512.cpp` files, their functions
// carrying the target attribute of their path; everything else is built for any x86-64.

#include <array>
#include <cstddef>

namespace orvantix::enhance {

/// Instruction-set levels, each including the ones before it. Generic: any x86-64 (scalar code,
/// or GCC vector extensions on SSE2). Avx2: AVX2. Avx512: AVX-512 F, VL, BW and DQ.
/// Avx512Vbmi: those and VBMI's byte permutes, which the kernels over RGB bytes use to sort
/// channels.
enum class VectorPath { Generic, Avx2, Avx512, Avx512Vbmi };

/// The highest level this processor runs (asked once).
VectorPath processorVectorPath();

/// Whether this processor runs code built for `path`.
inline bool runsVectorPath(VectorPath path) { return path <= processorVectorPath(); }

/// The highest of a kernel's `paths` this processor runs.
template <std::size_t N>
VectorPath fastestPathOf(const std::array<VectorPath, N>& paths) {
    VectorPath fastest = VectorPath::Generic;
    for (const VectorPath path : paths)
        if (runsVectorPath(path)) fastest = path;
    return fastest;
}

/// "Generic", "Avx2", "Avx512" or "Avx512Vbmi", for test and benchmark names.
const char* vectorPathName(VectorPath path);

}  // namespace orvantix::enhance

// The target attribute of each path, for the functions of the *_avx2.cpp and *_avx512.cpp
// files: [[ORVANTIX_TARGET_AVX2]], or [[ORVANTIX_TARGET_AVX2, gnu::always_inline]] inline for
// their helpers. A helper without one is inlined into any of them.
#define ORVANTIX_TARGET_AVX2 gnu::target("avx2")
#define ORVANTIX_TARGET_AVX512 gnu::target("avx512f,avx512vl,avx512bw,avx512dq")
#define ORVANTIX_TARGET_AVX512_VBMI gnu::target("avx512f,avx512vl,avx512bw,avx512dq,avx512vbmi")
