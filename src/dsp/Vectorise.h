#pragma once

// The curve loops run over 241 doubles; on x86-64 they are also built for AVX2 and the wider
// version is chosen at load time when the processor has it. Results are the same either way: the
// clones do the same IEEE operations in the same order, only more at once.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__)
#define DSP_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define DSP_VECTOR_CLONES
#endif
