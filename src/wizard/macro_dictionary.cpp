#include "wizard/macro_dictionary.h"

#include <fmt/format.h>

#include "platform/text.h"

namespace kavolt::wizard {

void MacroDictionary::Set(std::string_view key, std::string_view value) {
  entries_.insert_or_assign(std::string(key), std::string(value));
}

void MacroDictionary::Remove(std::string_view key) {
  if (const auto found = entries_.find(key); found != entries_.end()) entries_.erase(found);
}

const std::string* MacroDictionary::Find(std::string_view key) const {
  const auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &found->second;
}

std::string MacroDictionary::Value(std::string_view key, std::string_view fallback) const {
  const std::string* value = Find(key);
  return value ? *value : std::string(fallback);
}

int MacroDictionary::Count(std::string_view key) const {
  const std::string* value = Find(key);
  if (value == nullptr) return 0;
  // A count that does not read, or is not positive, means no entries.
  const auto count = platform::ParseInteger<int>(*value);
  return count && *count > 0 ? *count : 0;
}

std::string IndexedKey(std::string_view prefix, int index) {
  return fmt::format("{}_{}", prefix, index);
}

}  // namespace kavolt::wizard
