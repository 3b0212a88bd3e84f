#include "framework/nubo/roots.h"

#include <algorithm>

#include "platform/text.h"

namespace kavolt::nubo {

coreutil::HostLink& Host() {
  static constinit coreutil::HostLink link;
  return link;
}

void CSRBase::Serialize(CSRArchive& archive) {
  if (archive.marker == CSRArchive::kMarker) SerializeBody(archive);
}

void CSRBase::CheckSchema(const CSRArchive& archive) const {
  // The low twelve bits are revisions that stay compatible. A class's top bit is no version.
  constexpr std::uint32_t kVersionBits = 0xFFFFF000;
  constexpr std::uint32_t kVersionable = 0x80000000;
  const std::uint32_t needed = Schema() & kVersionBits & ~kVersionable;
  if (archive.loading && needed > (archive.objectSchema & kVersionBits))
    throw CSRArchiveException();
}

std::vector<CKKSRObj*> CKKSRObj::CollectItems() {
  std::vector<CKKSRObj*> items;
  if (!HasItems()) return items;
  for (CKKSRObj* item = GetFirstItem(); item != nullptr; item = GetNextItem())
    items.push_back(item);
  std::ranges::stable_sort(items, [](auto* a, auto* b) { return a->CompareText(*b) < 0; });
  return items;
}

int CKKSRObj::CompareText(const CKKSRObj& other) const {
  return platform::CompareNoCase(GetText(), other.GetText());
}

Error CTypeBase::Invoke(MemberBody body, CCallFrame& frame) noexcept {
  return Guarded([&] { return body(*this, frame); });
}

}  // namespace kavolt::nubo
