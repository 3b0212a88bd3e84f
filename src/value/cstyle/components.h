// The members that complex numbers and tuples share: they work on the element that the call's
// subscript names, in a variable or behind a pointer.
#pragma once

#include <concepts>

#include "value/module.h"

namespace kavolt::value {

template <class T>
T CalledElement(const CScriptNuboObject& self, const CCallFrame& frame) {
  T element;
  Check(self.GetElement(element, frame.GetSubscript()));
  return element;
}

// The accessors of one component. Complex numbers and tuples differ in the code for surplus
// arguments.
template <class T, auto kComponent>
struct Component {
  static constexpr bool kIsComplex = std::same_as<T, Complex>;
  static constexpr bool kIsInteger = std::same_as<T, IntPair>;

  static Error Get(CScriptNuboObject& self, CCallFrame& frame) {
    frame.ExpectArgs(0, kIsComplex ? Error::Failed : Error::ArgumentCount);
    const auto value = CalledElement<T>(self, frame).*kComponent;
    if constexpr (kIsInteger) {
      return frame.SetReturnInt(value);
    } else {
      const Error delivered = frame.SetReturnDouble(value);
      return kIsComplex ? Error::None : delivered;
    }
  }

  static Error Set(CScriptNuboObject& self, CCallFrame& frame) {
    if (!kIsComplex) frame.ExpectArgs(1);
    T element = CalledElement<T>(self, frame);
    if constexpr (kIsInteger) {
      element.*kComponent = frame.GetArgInt(0);
    } else {
      element.*kComponent = frame.GetArgDouble(0);
    }
    return self.SetElement(element, frame.GetSubscript());
  }
};

template <class T, auto kComponent>
constexpr MethodEntry ComponentProperty(std::string_view name) {
  return Property<Component<T, kComponent>::Get, Component<T, kComponent>::Set>(name);
}

inline constexpr MethodEntry kRealPart = ComponentProperty<Complex, &Complex::re>("Re");
inline constexpr MethodEntry kImaginaryPart = ComponentProperty<Complex, &Complex::im>("Im");

}  // namespace kavolt::value
