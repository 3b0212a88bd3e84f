// A property of an object behind NuboEntry.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kavolt::nubo {

// A property of an object behind NuboEntry. An operation that is left empty is refused. Elements
// count from 0; a property that is no array ignores the index.
struct NuboProperty {
  using Value = std::variant<double, std::string>;

  enum class Type {
    Number,
    Integer,  // The setter gets the value truncated.
    Index,    // As Integer, but scripts count from 1 where the accessors count from 0.
    Text,
  };

  static constexpr int kMaxElements = 1 << 20;

  // Properties that are a variable of their object. A const variable makes them read-only.
  static NuboProperty Field(std::string_view name, const std::int32_t& variable);
  static NuboProperty Field(std::string_view name, std::int32_t& variable);
  static NuboProperty Field(std::string_view name, const double& variable);
  static NuboProperty Field(std::string_view name, double& variable);
  static NuboProperty Field(std::string_view name, const std::string& variable);
  static NuboProperty Field(std::string_view name, std::string& variable);
  static NuboProperty Field(std::string_view name, const std::vector<std::string>& variable);
  static NuboProperty Field(std::string_view name, std::vector<std::string>& variable);

  NuboProperty WithDefault(Value value) &&;

  // As scripts see the values.
  std::optional<Value> Read(int index) const;
  bool Write(Value value, int index) const;

  std::string_view name;
  Type type = Type::Number;
  bool isArray = false;
  std::function<std::optional<Value>(int index)> get;
  std::function<bool(const Value& value, int index)> set;
  std::function<std::optional<int>()> getCount;
  std::function<bool(int count)> setCount;
  std::optional<Value> initial;
};

}  // namespace kavolt::nubo
