// Row-by-row arithmetic on datasets. A missing operand and an overflowing quotient give the missing
// value. Each function answers whether every row was written.
#pragma once

#include <memory>

#include "coreutil/arithmetic.h"
#include "value/binding/dataset.h"

namespace kavolt::value {

using coreutil::Arithmetic;

// Over the rows of `target`.
bool CombineInPlace(CDataset& target, Arithmetic operation, const CDataset& operand);
bool CombineInPlace(CDataset& target, Arithmetic operation, double operand);
bool Fill(CDataset& target, double value);

// The target takes the rows and numbers of the source, which is deleted if it is temporary.
bool AssignFrom(CDataset& target, CDataset& source);

// A new temporary dataset, over the rows of the last dataset given. Null on failure.
std::unique_ptr<CDataset> Combine(const CDataset& a, Arithmetic operation, const CDataset& b);
std::unique_ptr<CDataset> Combine(const CDataset& a, Arithmetic operation, double b);

}  // namespace kavolt::value
