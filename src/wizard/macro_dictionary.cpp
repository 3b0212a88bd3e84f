#include "wizard/macro_dictionary.h"

#include <fmt/format.h>

#include <charconv>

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
  int count = 0;
  const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), count);
  return error == std::errc() && end == value->data() + value->size() && count > 0 ? count : 0;
}

std::string IndexedKey(std::string_view prefix, int index) {
  return fmt::format("{}_{}", prefix, index);
}

}  // namespace kavolt::wizard
