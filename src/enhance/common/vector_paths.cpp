/*
 * Finds the highest vector path the running processor supports, caching it after the first ask,
 * and names each path.
 */
#include "enhance/common/vector_paths.h"

namespace orvantix::enhance {
namespace {

// AVX-512 counts only when F, VL, BW and DQ are all present. VBMI is asked about only after those
// four pass.
VectorPath askProcessor() {
    if (!__builtin_cpu_supports("avx2")) return VectorPath::Generic;
    if (!(__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
          __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq")))
        return VectorPath::Avx2;
    return __builtin_cpu_supports("avx512vbmi") ? VectorPath::Avx512Vbmi : VectorPath::Avx512;
}

}  // namespace

VectorPath processorVectorPath() {
    // This function-local static is initialised once, thread-safely, on the first call.
    static const VectorPath path = askProcessor();
    return path;
}

const char* vectorPathName(VectorPath path) {
    switch (path) {
    case VectorPath::Generic: return "Generic";
    case VectorPath::Avx2: return "Avx2";
    case VectorPath::Avx512: return "Avx512";
    case VectorPath::Avx512Vbmi: return "Avx512Vbmi";
    }
    return "";
}

}  // namespace orvantix::enhance
