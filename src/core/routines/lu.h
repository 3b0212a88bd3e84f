// Linear systems by LU factorisation with partial pivoting; see abi/host_routines.h.
#pragma once

#include <cstdint>

namespace kavolt::core {

std::int32_t FactorLu(std::int32_t order, double* matrix, std::int32_t stride, std::int32_t* pivots,
                      double* mantissa, std::int32_t* exponent);

std::int32_t SolveLu(std::int32_t order, std::int32_t count, const double* factors,
                     std::int32_t stride, const std::int32_t* pivots, double* rightSides,
                     std::int32_t rightStride);

}  // namespace kavolt::core
