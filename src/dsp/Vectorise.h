#pragma once

// The curve loops run over 241 doubles; on x86-64 they are also built for AVX-512 and AVX2 and the
// widest version the processor has is chosen at load time. Results are the same either way: the
// clones do the same IEEE operations in the same order (the library is built without contraction
// into fused multiply-adds), only more at once. Sanitizer builds keep the plain version, and so do
// Windows builds, whose executable format has no load-time choice of function (ifunc).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__) && !defined(_WIN32)
#define DSP_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define DSP_VECTOR_CLONES
#endif
