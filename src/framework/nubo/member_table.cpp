#include "framework/nubo/member_table.h"

namespace kavolt::nubo {

const MethodEntry* FindMethodEntry(const MemberTable* table, std::string_view name,
                                   MemberKind kind) {
  const std::uint32_t key = HashKey(name);
  for (; table != nullptr; table = table->base) {
    for (const MethodEntry& entry : table->entries) {
      if (entry.key == key && entry.Body(kind) != nullptr && entry.name == name) return &entry;
    }
  }
  return nullptr;
}

}  // namespace kavolt::nubo
