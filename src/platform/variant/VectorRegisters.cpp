#include "platform/variant/VectorRegisters.h"

namespace est03::VectorRegisters {

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))

namespace {

__attribute__((target("avx"))) void zeroUpper() noexcept
{
    __builtin_ia32_vzeroupper();
}

// VZEROUPPER faults where the processor (or the system) has no AVX.
bool hasAvx() noexcept
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return has;
}

} // namespace

void clearUpperHalves() noexcept
{
    if (hasAvx())
        zeroUpper();
}

#else

void clearUpperHalves() noexcept {}

#endif

} // namespace est03::VectorRegisters
