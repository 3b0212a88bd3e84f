#include "platform/exponential.h"

#include "platform/vector_clones.h"

namespace kavolt::platform {

KAVOLT_VECTOR_CLONES void Exponentials(const double* x, double* e, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) e[i] = Exponential(x[i]);
}

}  // namespace kavolt::platform
