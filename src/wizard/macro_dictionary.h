// The dictionary that the steps fill and the host's templates read. A flag key counts as set when
// it is present.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kavolt::wizard {

class MacroDictionary {
 public:
  void Set(std::string_view key, std::string_view value);
  void Remove(std::string_view key);
  void Clear() { entries_.clear(); }

  bool Has(std::string_view key) const { return entries_.contains(key); }
  const std::string* Find(std::string_view key) const;
  // The value, or the fallback when the key is absent.
  std::string Value(std::string_view key, std::string_view fallback = {}) const;
  // The value read as a count; 0 when it is absent or not a whole number.
  int Count(std::string_view key) const;

  const std::map<std::string, std::string, std::less<>>& Entries() const { return entries_; }

 private:
  std::map<std::string, std::string, std::less<>> entries_;
};

// "PREFIX_3": a key of a list's row.
std::string IndexedKey(std::string_view prefix, int index);

}  // namespace kavolt::wizard
