// A variable's value, given back at the end of a scope.
#pragma once

#include <type_traits>
#include <utility>

namespace kavolt::platform {

// Gives a variable back its present value at the end of the scope.
template <class T>
class ScopedValue {
 public:
  explicit ScopedValue(T& variable) : variable_(variable), saved_(variable) {}
  ScopedValue(T& variable, std::type_identity_t<T> meanwhile)
      : variable_(variable), saved_(std::exchange(variable, std::move(meanwhile))) {}
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;
  ~ScopedValue() { variable_ = std::move(saved_); }

 private:
  T& variable_;
  T saved_;
};

}  // namespace kavolt::platform
