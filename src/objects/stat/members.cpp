#include "objects/stat/members.h"

#include <fmt/core.h>

#include <algorithm>

#include "objects/stat/stat_error.h"
#include "platform/text.h"

namespace kavolt::stat {

bool NuParaVector::SetElementValue(double value, int index) {
  if (!CheckIndex(index)) return false;
  elements_[index] = value;
  return true;
}

std::optional<double> NuParaVector::GetElementValue(int index) const {
  if (!CheckIndex(index)) return std::nullopt;
  return elements_[index];
}

void NuParaVector::AssignWhole(double value) {
  if (value == 0) Fill(0);
}

NuParaVector* FindParaVector(const nu::NuMemberTable& table, std::string_view keyword) {
  for (const auto& [member, name] : table) {
    if (platform::EqualsNoCase(name, keyword)) return dynamic_cast<NuParaVector*>(member);
  }
  return nullptr;
}

bool NuParaVector::CheckIndex(int index) const {
  if (index >= 0 && index < kSize) return true;
  LogError(StatError::ElementIndex, fmt::format("there are only {} elements", kSize));
  return false;
}

bool NuDataNameVec::SetElementText(std::string_view text, int index) {
  const int count = static_cast<int>(names.size());
  if (!CheckIndex(index, std::min(count + 1, kCapacity))) return false;
  if (text.empty()) {
    LogError(StatError::EmptyName, "a name cannot be empty");
    return false;
  }
  names.resize(std::max(count, index + 1));
  names[index] = text;
  return true;
}

std::optional<std::string> NuDataNameVec::GetElementText(int index) const {
  if (index == 0 && names.empty()) return "";  // as a listing shows an empty list
  if (!CheckIndex(index, static_cast<int>(names.size()))) return std::nullopt;
  return names[index];
}

bool NuDataNameVec::CheckIndex(int index, int count) const {
  if (index >= 0 && index < count) return true;
  LogError(StatError::NameIndex, fmt::format("there is no name {}", index + 1));
  return false;
}

}  // namespace kavolt::stat
