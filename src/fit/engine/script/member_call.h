// One access to a member of the script object.
#pragma once

#include <concepts>
#include <string_view>
#include <type_traits>

#include "fit/engine/state/fit_object.h"
#include "platform/integers.h"
#include "platform/text.h"

namespace kavolt::fit {

struct MemberCall {
  FitObject& fit;
  bool fetches;
  abi::Word argument;  // a property's index, counted from 1, or a method's text
  void* value;         // a double or a text buffer

  // The dispatcher has checked the index of a member that declares what it counts.
  int Index() const { return static_cast<int>(argument) - 1; }
  Parameter& TheParameter() const { return fit.parameters[Index()]; }
  Dependent& TheDependent() const { return fit.data.dependents[Index()]; }
  FitFuncDef& Function() const { return *fit.Function(); }

  std::string_view Argument() const {
    return platform::Trim(platform::ViewOf(abi::FromWord<const char*>(argument)));
  }

  double Number() const { return *static_cast<const double*>(value); }
  int Integer() const { return platform::SaturateTo<int>(Number()); }
  std::string_view Text() const { return static_cast<const char*>(value); }

  template <class T>
  requires std::is_arithmetic_v<T> || std::is_enum_v<T> FitError Give(T number)
  const {
    *static_cast<double*>(value) = static_cast<double>(number);
    return FitError::None;
  }

  FitError Give(std::string_view text) const {
    if (platform::CopyToTextBuffer(text, static_cast<char*>(value))) return FitError::None;
    return fit.errors.Fail("The text is too long.");
  }

  // Fetches or assigns a plain field.
  template <class T>
  FitError Exchange(T& field) const {
    if (fetches) return Give(field);
    if constexpr (std::floating_point<T>) {
      field = Number();
    } else if constexpr (std::integral<T>) {
      field = platform::SaturateTo<T>(Number());
    } else {
      field = static_cast<T>(Integer());
    }
    return FitError::None;
  }
};

}  // namespace kavolt::fit
