// The script methods of every matrix.

#include "value/matrix/methods/methods.h"
#include "value/script_names.h"

namespace kavolt::value {
namespace methods {
namespace {

// Sets of element types, with a bit for each type code.
using Types = std::uint32_t;
constexpr Types kDouble = 1U << type::kDouble;
constexpr Types kComplex = 1U << type::kComplex;
constexpr Types kFloating = 1U << type::kFloat | kDouble;
constexpr Types kIntegers = (1U << type::kFloat) - 1;
constexpr Types kReal = kIntegers | kFloating;
constexpr Types kAll = kReal | kComplex;

constexpr int kCountsItself = -1;

template <Body* kBody, int kArgCount, Types kTypes>
Error RunOnLayer(CMatrixBase& self, CCallFrame& frame) {
  auto* matrix = dynamic_cast<CTypedMatrix*>(&self);
  if (matrix == nullptr || (kTypes >> matrix->Type() & 1) == 0) return Error::NotAvailable;
  if (kArgCount != kCountsItself) frame.ExpectArgs(kArgCount);
  return kBody(Layer(*matrix, frame.GetSubscript()), frame);
}

template <Body* kBody, int kArgCount, Types kTypes = kAll>
constexpr MethodEntry OnLayer(std::string_view name) {
  return Method<RunOnLayer<kBody, kArgCount, kTypes>>(name);
}

constexpr MethodEntry kEntries[] = {
    Method<SetDimensions>(names::kSetSize),
    Method<GetRowCount>("GetRowCount"),
    Method<GetColumnCount>("GetColumnCount"),
    OnLayer<FilterWithKernel, 3>("FilterWithKernel"),
    OnLayer<FilterByWindow, 2>("FilterByWindow"),
    OnLayer<FlipLeftRight, 0>("FlipLeftRight"),
    OnLayer<Rotate, 1>("Rotate"),
    OnLayer<FlipUpDown, 0>("FlipUpDown"),
    OnLayer<ReplaceByThreshold2, 2>("ReplaceByThreshold2"),
    OnLayer<ReplaceByThreshold1, 2>("ReplaceByThreshold1"),
    OnLayer<SetColumn, 2>("SetColumn"),
    OnLayer<GetColumn, 2>("GetColumn"),
    OnLayer<SetRow, 2>("SetRow"),
    OnLayer<GetRow, 2>("GetRow"),
    OnLayer<Relayout, 1>(names::kReorder),
    OnLayer<Transpose, 0>("Transpose"),
    OnLayer<CopyToVector, 2>("CopyToVector"),
    OnLayer<CopyFromVector, 2>("CopyFromVector"),
    OnLayer<MultiplyElementwise, 1>("MultiplyElementwise"),
    OnLayer<DivideElementwise, 1>("DivideElementwise"),
    OnLayer<PowerElementwise, 1>("PowerElementwise"),
    OnLayer<Sort, 1>(names::kSort),
    OnLayer<GetMax, 0>("GetMax"),
    OnLayer<GetMin, 0>("GetMin"),
    OnLayer<GetMedian, 0>("GetMedian"),
    OnLayer<GetMean, 0>("GetMean"),
    OnLayer<RemoveEmptyRows, 1, kDouble>("RemoveEmptyRows"),
    OnLayer<Reduce, 2>("Reduce"),
    OnLayer<GetBlockConverted, 5>("GetBlockConverted"),
    OnLayer<SetBlockConverted, 3>("SetBlockConverted"),
    OnLayer<GetBlock, 5>("GetBlock"),
    OnLayer<SetBlock, kCountsItself>("SetBlock"),
    OnLayer<Replace, 3>("Replace"),
    OnLayer<CopyFromWorksheet, 5>("CopyFromWorksheet"),
    OnLayer<GetRealPart, 1, kComplex>(names::kGetRealParts),
    OnLayer<GetImaginaryPart, 1, kComplex>(names::kGetImaginaryParts),
    OnLayer<GetPhase, 1, kComplex>(names::kGetPhases),
    OnLayer<GetMagnitude, 1, kComplex>(names::kGetAmplitudes),
    OnLayer<Inverse, 0, kReal>("Inverse"),
    OnLayer<Conjugate, 0, kFloating | kComplex>(names::kConjugate),
    OnLayer<MakeComplex, 2, kComplex>(names::kCompose),
    OnLayer<SumColumns, 1>("SumColumns"),
    OnLayer<Concatenate, 3>("Concatenate"),
    OnLayer<CopyDim0, 2>("CopyDim0"),
    OnLayer<CopyDim1, 2>("CopyDim1"),
    OnLayer<LowerTriangle, 2>("LowerTriangle"),
    OnLayer<UpperTriangle, 2>("UpperTriangle"),
    OnLayer<SetIdentity, 2>("SetIdentity"),
    OnLayer<RoundToInt, 1, kFloating>("RoundToInt"),
    OnLayer<AsDoubleMatrix, 1, kIntegers>("AsDoubleMatrix"),
    OnLayer<GetDiagonal, 2>("GetDiagonal"),
    OnLayer<SetDiagonal, 2>("SetDiagonal"),
    OnLayer<Ceil, 1, kFloating | kComplex>("Ceil"),
    OnLayer<Floor, 1, kFloating | kComplex>("Floor"),
    OnLayer<Trunc, 1, kFloating | kComplex>("Trunc"),
    OnLayer<Round, 1, kFloating | kComplex>("Round"),
    OnLayer<AllNonZero, 3>("AllNonZero"),
    OnLayer<AnyNonZero, 3>("AnyNonZero"),
    OnLayer<CrossProduct, 2>("CrossProduct"),
    OnLayer<Difference, 3>(names::kDifference),
    OnLayer<CumulativeSum, 2>("CumulativeSum"),
    OnLayer<CumulativeProduct, 2>("CumulativeProduct"),
    OnLayer<PadBorder, 3>("PadBorder"),
    OnLayer<GetAsVariant, 0>("GetAsVariant"),
    OnLayer<SetFromVariantArg, 1>("SetFromVariantArg"),
    OnLayer<CircularShift, 2>(names::kCircularShift),
    OnLayer<FindInRange, 9>(names::kFindInRange),
    OnLayer<GetSourceLink, kCountsItself, kReal>("GetSourceLink"),
    OnLayer<PermuteRows, 3>("PermuteRows"),
};

}  // namespace
}  // namespace methods

constexpr MemberTable CMatrixBase::kMembers{methods::kEntries, &KavoltCObject::kMembers};

}  // namespace kavolt::value
