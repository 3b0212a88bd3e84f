#include "framework/nubo/entry/nubo_property.h"

#include <utility>

#include "platform/integers.h"

namespace kavolt::nubo {
namespace {

using Value = NuboProperty::Value;
using Type = NuboProperty::Type;

template <class Stored, class T>
NuboProperty ReadOnly(std::string_view name, Type type, const T& variable) {
  return {.name = name, .type = type, .get = [&variable](int) { return Value(Stored(variable)); }};
}

template <class Stored, class T>
NuboProperty Writable(std::string_view name, T& variable) {
  NuboProperty property = NuboProperty::Field(name, std::as_const(variable));
  property.set = [&variable](const Value& value, int) {
    variable = static_cast<T>(std::get<Stored>(value));
    return true;
  };
  return property;
}

}  // namespace

NuboProperty NuboProperty::Field(std::string_view name, const std::int32_t& variable) {
  return ReadOnly<double>(name, Type::Integer, variable);
}

NuboProperty NuboProperty::Field(std::string_view name, std::int32_t& variable) {
  return Writable<double>(name, variable);
}

NuboProperty NuboProperty::Field(std::string_view name, const double& variable) {
  return ReadOnly<double>(name, Type::Number, variable);
}

NuboProperty NuboProperty::Field(std::string_view name, double& variable) {
  return Writable<double>(name, variable);
}

NuboProperty NuboProperty::Field(std::string_view name, const std::string& variable) {
  return ReadOnly<std::string>(name, Type::Text, variable);
}

NuboProperty NuboProperty::Field(std::string_view name, std::string& variable) {
  return Writable<std::string>(name, variable);
}

NuboProperty NuboProperty::Field(std::string_view name, const std::vector<std::string>& variable) {
  const auto element = [&variable](int index) -> std::optional<Value> {
    if (index >= std::ssize(variable)) return std::nullopt;
    return variable[index];
  };
  return {
      .name = name, .type = Type::Text, .isArray = true, .get = element, .getCount = [&variable] {
        return static_cast<int>(variable.size());
      }};
}

NuboProperty NuboProperty::Field(std::string_view name, std::vector<std::string>& variable) {
  NuboProperty property = Field(name, std::as_const(variable));
  property.set = [&variable](const Value& value, int index) {
    if (index >= kMaxElements) return false;
    if (index >= std::ssize(variable)) variable.resize(index + 1);
    variable[index] = std::get<std::string>(value);
    return true;
  };
  property.setCount = [&variable](int count) {
    if (count < 0 || count > kMaxElements) return false;
    variable.resize(count);
    return true;
  };
  return property;
}

NuboProperty NuboProperty::WithDefault(Value value) && {
  initial = std::move(value);
  return std::move(*this);
}

std::optional<Value> NuboProperty::Read(int index) const {
  std::optional<Value> value = get ? get(index) : std::nullopt;
  if (value && type == Type::Index) std::get<double>(*value) += 1;
  return value;
}

bool NuboProperty::Write(Value value, int index) const {
  if (type == Type::Integer || type == Type::Index) {
    double& number = std::get<double>(value);
    number = platform::SaturateTo<std::int32_t>(number);
    if (type == Type::Index) number -= 1;
  }
  return set && set(value, index);
}

}  // namespace kavolt::nubo
