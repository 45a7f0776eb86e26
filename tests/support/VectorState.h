#pragma once

// Reads and sets what the processor says of its vector registers' upper
// halves (in use or not), for the tests of the code that clears them.

#if defined(__GNUC__) && defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace est03::test {

#if defined(__GNUC__) && defined(__x86_64__)

// The processor reports which register states are in use (XGETBV 1) and has AVX.
inline bool canObserveVectorState()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid_count(0xd, 1, &a, &b, &c, &d) || !(a & (1u << 2)))
        return false;
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

__attribute__((target("xsave"))) inline bool upperHalvesInUse()
{
    return (_xgetbv(1) & (1u << 2)) != 0;   // the YMM_Hi128 state
}

// What a 256-bit instruction leaves behind without VZEROUPPER.
__attribute__((target("avx"))) inline void dirtyUpperHalves()
{
    __asm__ volatile("vpcmpeqd %%ymm1, %%ymm1, %%ymm1" ::: "xmm1");
}

#else

inline bool canObserveVectorState() { return false; }
inline bool upperHalvesInUse() { return false; }
inline void dirtyUpperHalves() {}

#endif

} // namespace est03::test
