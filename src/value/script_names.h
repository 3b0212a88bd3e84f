// The script names that more than one kind of value has. A name that only one table has is written
// in that table.
#pragma once

#include <string_view>

namespace kavolt::value::names {

// Series and string arrays; SetSize and Sort also matrices.
inline constexpr std::string_view kSetSize = "SetSize";
inline constexpr std::string_view kGetSize = "GetSize";
inline constexpr std::string_view kAppend = "Append";
inline constexpr std::string_view kSetAt = "SetAt";
inline constexpr std::string_view kInsertAt = "InsertAt";
inline constexpr std::string_view kRemoveAt = "RemoveAt";
inline constexpr std::string_view kSetFrom = "SetFrom";
inline constexpr std::string_view kSort = "Sort";

// Series and strings.
inline constexpr std::string_view kTrimLeft = "TrimLeft";
inline constexpr std::string_view kTrimRight = "TrimRight";

// Series and matrices.
inline constexpr std::string_view kReorder = "Reorder";
inline constexpr std::string_view kDifference = "Difference";
inline constexpr std::string_view kCircularShift = "CircularShift";
inline constexpr std::string_view kFindInRange = "FindInRange";
inline constexpr std::string_view kGetRealParts = "GetRealParts";
inline constexpr std::string_view kGetImaginaryParts = "GetImaginaryParts";
inline constexpr std::string_view kGetAmplitudes = "GetAmplitudes";
inline constexpr std::string_view kGetPhases = "GetPhases";
inline constexpr std::string_view kCompose = "Compose";

// Series, matrices and complex numbers.
inline constexpr std::string_view kConjugate = "Conjugate";

}  // namespace kavolt::value::names
