// The entry of the tree types' library.
#pragma once

#include <cstdint>

#include "abi/host.h"

namespace kavolt::abi {

inline constexpr char kTreeTypesLibrary[] = "treetypes";
inline constexpr char kCreateObjectName[] = "NUBO_CRT_OBJ";

// The kinds in the low 16 bits of a type id.
enum class TreeTypeId : std::int32_t {
  PropertyNode = 106,
  TreeNode = 107,
  NodeData = 108,
  DoubleData = 109,
  IntData = 110,
  VariantData = 111,
  DisplayInfo = 112,
  Tree = 113,
  PlainNode = 114,  // a TreeNode that takes no argument
  PrefixCollection = 115,
};

// With TreeNode, asks for the collection of a node's children instead.
inline constexpr std::int32_t kCollectionFlag = 0x2000000;

// Modes in which nothing is made.
constexpr bool MakesNothing(std::int32_t mode) { return mode == 1 || (mode >= 4 && mode <= 7); }

// Answers a new nubo::CScriptNuboObject, which the caller deletes, or null. `frame` is null or the
// nubo::CCallFrame of the declaration's arguments; `unused` is not read.
using CreateObjectEntry = void*(std::int32_t typeId, Word frame, Word unused, std::int32_t mode);

}  // namespace kavolt::abi
