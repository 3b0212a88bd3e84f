// The call frame of a value's method, getter or setter.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/nubo/value.h"

namespace kavolt::nubo {

// What a method, getter or setter is called with. The caller owns the objects.
//
// The accessors that answer the argument itself end the method with a Refusal when there is no such
// argument (ArgumentCount) or it does not convert (Refused), so a body that reads its arguments
// before it changes anything needs no checks of its own. A null argument counts as absent.
class CCallFrame {
 public:
  using Arguments = std::span<CScriptNuboObject* const>;

  explicit CCallFrame(Arguments arguments = {}, CScriptNuboObject* result = nullptr,
                      Subscript subscript = {})
      : arguments_(arguments), result_(result), subscript_(subscript) {}

  const Subscript& GetSubscript() const { return subscript_; }
  void SetSubscript(const Subscript& subscript) { subscript_ = subscript; }

  int GetArgCount() const { return static_cast<int>(arguments_.size()); }
  void ExpectArgs(int count, Error otherwise = Error::ArgumentCount) const {
    Require(GetArgCount() == count, otherwise);
  }
  void ExpectArgs(int least, int most) const {
    Require(GetArgCount() >= least && GetArgCount() <= most, Error::ArgumentCount);
  }

  // type::kUnset if there is no such argument.
  TypeCode GetArgType(int i) const;
  bool IsArgOfType(int i, TypeCode mask) const { return MatchesTypeMask(GetArgType(i), mask); }

  CScriptNuboObject& GetArg(int i) const;
  std::int32_t GetArgInt(int i) const;
  double GetArgDouble(int i) const;
  Complex GetArgComplex(int i) const;
  std::uint32_t GetArgHandle(int i) const;  // all 32 bits, without saturation
  std::string GetArgString(int i) const;    // the text form of any value
  std::string GetArgText(int i) const;      // only of a value that is a text

  // An int that is a possible number of elements.
  std::int32_t GetArgSize(int i, Error otherwise = Error::Failed) const;

  // What the argument stands for. Its object is never null: one that does not match the mask is
  // refused with `otherwise`.
  ObjectRef GetArgObject(int i, TypeCode mask = type::kAny,
                         Error otherwise = Error::WrongObject) const;

  // The same, except that a mismatch gives an empty reference.
  ObjectRef FindArgObject(int i, TypeCode mask) const;

  // For optional arguments and failures that do not count. These never refuse.
  std::optional<std::int32_t> TryArgInt(int i) const;
  std::optional<double> TryArgDouble(int i) const;
  std::optional<std::string> TryArgText(int i) const;

  // Stores into an argument that is passed by reference.
  void SetArgInt(int i, std::int32_t value) const {
    Require(GetArg(i).SetInt(value), Error::Refused);
  }
  void SetArgDouble(int i, double value) const {
    Require(GetArg(i).SetDouble(value), Error::Refused);
  }
  void SetArgComplex(int i, Complex value) const {
    Require(GetArg(i).SetComplex(value), Error::Refused);
  }
  void SetArgString(int i, std::string_view text) const {
    Require(GetArg(i).SetText(text), Error::Refused);
  }

  // The arguments from `first` on, for a native call.
  std::vector<NativeArgument> MarshalArgs(int first, bool refuseMissing = false) const;

  bool HasReturnSlot() const { return result_ != nullptr; }

  // Null unless there is a return object of that type.
  CScriptNuboObject* GetReturnObject(TypeCode code = type::kAny) const;

  // These answer NoReturnSlot when there is no return object or it refuses.
  Error SetReturnInt(std::int32_t value) const;
  Error SetReturnDouble(double value) const;
  Error SetReturnFloat(float value) const;
  Error SetReturnComplex(Complex value) const;
  Error SetReturnString(std::string_view text) const;
  Error SetReturnPointer(void* address) const;

 private:
  CScriptNuboObject* Find(int i) const {
    return i >= 0 && i < GetArgCount() ? arguments_[i] : nullptr;
  }

  Arguments arguments_;
  CScriptNuboObject* result_;
  Subscript subscript_;
};

}  // namespace kavolt::nubo
