// A loop that profits from a newer vector unit than every processor has gets a copy built for it
// beside the plain one, and the loader picks the copy that the processor can run.
#pragma once

#include <bit>
#include <cstdint>

// Clang's copies call the inline functions of their body under names that it never emits, so
// there the loops are built once, plainly.
#if defined(__clang__)
#define KAVOLT_VECTOR_CLONES
#else
#define KAVOLT_VECTOR_CLONES [[gnu::target_clones("avx2", "default")]]
#endif

// Exact products take one fused multiply-add where the processor has it, and some fifteen steps
// where it has not. The vector copy above is built for processors without it, since the fitter's
// loops must run there too; a loop of such products has a second copy built with it instead,
// which the caller picks where HasFusedMultiply() says so. Clang builds no such copy, as above.
#if defined(__clang__)
#define KAVOLT_FUSED_MULTIPLY_COPY
#else
#define KAVOLT_FUSED_MULTIPLY_COPY [[gnu::target("avx2,fma")]]
#endif

namespace kavolt::platform {

// Four numbers worked on at once, in the vector unit of the copy that runs the loop: arithmetic
// and comparisons apply to each, a comparison giving -1 where it holds and 0 where it does not.
// Copies for different vector units pass such vectors differently, so every function that takes
// or gives one is built into its loop.
using FourDoubles = double __attribute__((vector_size(4 * sizeof(double))));
using FourMasks = long long __attribute__((vector_size(4 * sizeof(long long))));

[[gnu::always_inline]] inline bool AnyLane(FourMasks lanes) {
  return (lanes[0] | lanes[1] | lanes[2] | lanes[3]) != 0;
}

// `chosen` where `condition` holds, else `other`, picked by their bits. The compiler is free to
// turn a plain choice into a branch, and to move the steps that only one side needs into it,
// after which a loop is no longer vector code; it keeps this as a selection.
[[gnu::always_inline]] inline double Choose(bool condition, double chosen, double other) {
  const std::uint64_t mask = 0 - std::uint64_t{condition};
  return std::bit_cast<double>((std::bit_cast<std::uint64_t>(chosen) & mask) |
                               (std::bit_cast<std::uint64_t>(other) & ~mask));
}

inline bool HasFusedMultiply() {
#if defined(__clang__)
  return false;
#else
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return has;
#endif
}

}  // namespace kavolt::platform
