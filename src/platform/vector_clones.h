// A loop that profits from a newer vector unit than every processor has gets a copy built for it
// beside the plain one, and the loader picks the copy that the processor can run.
#pragma once

// Clang's copies call the inline functions of their body under names that it never emits, so
// there the loops are built once, plainly.
#if defined(__clang__)
#define KAVOLT_VECTOR_CLONES
#else
#define KAVOLT_VECTOR_CLONES [[gnu::target_clones("avx2", "default")]]
#endif
