// The host's keyed storage, into which values save themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kavolt::nubo {

using TextList = std::vector<std::string>;

using StoredValue = std::variant<std::int32_t, double, std::string, std::vector<std::int32_t>,
                                 std::vector<double>, TextList>;

enum class Transfer { Load, Save };

// The host's storage and partner objects, into which values save themselves under a key.
class KeyedStore {
 public:
  virtual ~KeyedStore() = default;

  virtual bool Put(std::string_view key, const StoredValue& value) = 0;

  // The form that a storage is offered when it has refused the first.
  virtual bool PutSecondForm(std::string_view /*key*/, const StoredValue& /*value*/) {
    return false;
  }

  // `value` comes holding the kind that is wanted, and keeps that kind.
  virtual bool Get(std::string_view key, StoredValue& value) = 0;

  bool Save(std::string_view key, const StoredValue& value) {
    return Put(key, value) || PutSecondForm(key, value);
  }

  // Leaves `out` as it was on failure.
  template <class T>
  bool Load(std::string_view key, T& out) {
    StoredValue value(std::in_place_type<T>);
    if (!Get(key, value) || !std::holds_alternative<T>(value)) return false;
    out = std::get<T>(std::move(value));
    return true;
  }
};

}  // namespace kavolt::nubo
