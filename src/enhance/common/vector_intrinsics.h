#pragma once

// The x86 vector intrinsics, for the kernels' run-time-selected fast paths. GCC 12's own
// AVX-512 helpers (_mm512_permutexvar_epi8 and friends) start from an undefined register and
// then warn that it may be used uninitialised; the warning concerns the compiler's header, not
// our code, so it is silenced here and only here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
