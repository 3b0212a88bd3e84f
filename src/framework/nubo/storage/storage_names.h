// The names that the storage document gives its parts. Stored files rely on them.
#pragma once

#include <cstdint>

namespace kavolt::nubo::storage {

inline constexpr char kRootTag[] = "KavoltStorage";
inline constexpr char kEmptyDocument[] = "<?xml version=\"1.0\"?><KavoltStorage></KavoltStorage>";
inline constexpr char kDeclaration[] = "<?xml version=\"1.0\"?>";

inline constexpr char kNodeIdAttribute[] = "NodeID";
inline constexpr char kShowAttribute[] = "Show";
inline constexpr char kEnableAttribute[] = "Enable";
// Marks an element that a path of names made and that nothing has been stored in yet.
inline constexpr char kMarkerAttribute[] = "TNIFfdfsmvgeksfdf";
inline constexpr char kDataTypeIdAttribute[] = "DataTypeID";
inline constexpr char kDocumentTagAttribute[] = "atp";

// "NodeID" when there is none to give.
inline constexpr std::int32_t kNoNodeId = -1;

}  // namespace kavolt::nubo::storage
