#include "value/series/series_tables.h"

#include "value/script_names.h"
#include "value/series/series_methods.h"

namespace kavolt::value {
namespace {

constexpr MethodEntry kCommonEntries[] = {
    Method<series::Sort>(names::kSort),
    Method<series::Reorder>(names::kReorder),
    Method<series::CircularShift>(names::kCircularShift),
    Method<series::Sum>("Sum"),
    Method<series::MinMax>("MinMax"),
    Method<series::Difference>(names::kDifference),
    Method<series::MovingAverage>("MovingAverage"),
    Method<series::FindInRange>(names::kFindInRange),
    Method<series::FrequencyCount>("FrequencyCount"),
    Method<series::ToBytes>("ToBytes"),
    Method<series::FromBytes>("FromBytes"),
    Method<series::ToSafeArray>("ToSafeArray"),
    Method<series::ToSafeArray>("ToSafeArrayFrom"),
    Method<series::GetSubVector>("GetSubVector"),
    Method<series::SetSubVector>("SetSubVector"),
    Method<series::RemoveMissing>("RemoveMissing"),
    Method<series::TrimLeft>(names::kTrimLeft),
    Method<series::TrimRight>(names::kTrimRight),
    Method<series::UBound>("GetUpperBound"),
    Method<series::LBound>("GetLowerBound"),
};

constexpr MethodEntry kElementEntries[] = {
    Method<series::ToVariantMethod>("ToVariant"), Method<series::Append>(names::kAppend),
    Method<series::SetAt>(names::kSetAt),         Method<series::InsertAt>(names::kInsertAt),
    Method<series::RemoveAt>(names::kRemoveAt),
};

constexpr MethodEntry kComplexEntries[] = {
    Method<series::GetRealParts>(names::kGetRealParts),
    Method<series::GetImaginaryParts>(names::kGetImaginaryParts),
    Method<series::GetAmplitudes>(names::kGetAmplitudes),
    Method<series::GetPhases>(names::kGetPhases),
    Method<series::ConjugateElements>(names::kConjugate),
    Method<series::Compose>(names::kCompose),
};

}  // namespace

constinit const MemberTable kSeriesMembers{kCommonEntries, &CVectorBase::kMembers};
constinit const MemberTable kNumberMembers{kElementEntries, &kSeriesMembers};
constinit const MemberTable kComplexMembers{kComplexEntries, &kNumberMembers};

}  // namespace kavolt::value
