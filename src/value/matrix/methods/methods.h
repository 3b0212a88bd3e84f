// The script methods that every matrix has; method_table.cpp says for which element types and with
// how many arguments. Each works on the layer that the call's subscript selects.
#pragma once

#include "value/matrix/layer.h"

namespace kavolt::value::methods {

// What scripts get back. Some methods say whether they did their work, and the others give a
// status.
inline constexpr int kDone = 1;
inline constexpr int kNotDone = 0;

inline constexpr int kOk = 0;
inline constexpr int kBadArgument = -1;
inline constexpr int kMismatch = -2;  // of sizes, or of the method and the element type

// None unless the argument is 1 or 2.
std::optional<Dimension> DimensionArgument(const CCallFrame& frame, int i);

// A copy whose columns are the lines that run along the dimension, and the way back.
CBuffer2D LinesAsColumns(const PlaneView& plane, Dimension dimension);
CBuffer2D ColumnsAsLines(CBuffer2D plane, Dimension dimension);

using Body = Error(const Layer& layer, CCallFrame& frame);

// shape_methods.cpp
Error SetDimensions(CMatrixBase& matrix, CCallFrame& frame);
Error GetRowCount(CMatrixBase& matrix, CCallFrame& frame);
Error GetColumnCount(CMatrixBase& matrix, CCallFrame& frame);
Body FlipLeftRight, FlipUpDown, Rotate, Transpose, Relayout, CircularShift, CopyDim0, CopyDim1,
    PermuteRows, PadBorder, Concatenate;

// structure_methods.cpp
Body LowerTriangle, UpperTriangle, SetIdentity, GetDiagonal, SetDiagonal;

// block_methods.cpp
Body GetBlock, GetBlockConverted, SetBlock, SetBlockConverted, CopyFromWorksheet;

// transfer_methods.cpp
Body GetRow, GetColumn, CopyToVector, SetRow, SetColumn, CopyFromVector, GetAsVariant,
    SetFromVariantArg, GetSourceLink;

// statistics_methods.cpp
Body Sort, GetMax, GetMin, GetMedian, GetMean, SumColumns, AllNonZero, AnyNonZero, FindInRange;

// filter_methods.cpp
Body FilterWithKernel, FilterByWindow, ReplaceByThreshold1, ReplaceByThreshold2, Replace,
    RemoveEmptyRows, Reduce;

// algebra_methods.cpp
Body MultiplyElementwise, DivideElementwise, PowerElementwise, Inverse, CrossProduct, Difference,
    CumulativeSum, CumulativeProduct;

// part_methods.cpp
Body GetRealPart, GetImaginaryPart, GetPhase, GetMagnitude, Conjugate, MakeComplex, AsDoubleMatrix,
    RoundToInt, Ceil, Floor, Trunc, Round;

}  // namespace kavolt::value::methods
